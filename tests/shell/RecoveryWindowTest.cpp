// Recovery copies of drawings and libraries with unsaved changes, kept by real drawing and library
// windows in a folder of the test's own, and the copies a run that did not end normally left, offered at
// start-up.
#include "model/ByteReader.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"
#include "model/ObjectOperations.h"
#include "model/RecoveryFiles.h"
#include "shell/AppContext.h"
#include "shell/DrawingWindow.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/NoDialogs.h"
#include "shell/RecoveryCopies.h"
#include "shell/RecoveryOffer.h"
#include "support/DrawingFixtures.h"
#include "support/LibraryFixtures.h"
#include "support/ScriptedPrompter.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

namespace quillet::shell {
namespace {

namespace fs = std::filesystem;
using platform::PromptAnswer;
using Bytes = std::vector<std::uint8_t>;

class RecoveryWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string directory = dir.path().toStdString() + "/recovery";
    quillet::testing::ScriptedPrompter prompter;
    quillet::testing::NoDialogs dialogs;
    AppContext app{prompter, dialogs, 96, 96};
    std::unique_ptr<RecoveryCopies> recovery;
    std::unique_ptr<FrameWindow> frame;

    void SetUp() override {
        std::string why;
        auto run = model::RecoveryRun::start(directory, why);
        ASSERT_TRUE(run) << why;
        recovery = std::make_unique<RecoveryCopies>(prompter, app.environment.toolDrag, std::move(run), "");
        app.recovery = recovery.get();
        frame = std::make_unique<FrameWindow>(app);
        frame->resize(900, 700);
        frame->show();
    }
    void TearDown() override {
        for (DocumentWindow* w : frame->documentWindows()) {
            w->closeWithoutAsking();
        }
        QApplication::processEvents();
        frame.reset();
        recovery.reset();
        EXPECT_TRUE(prompter.scriptUsedUp());
    }
    // A change as every command makes one: an object, then the change mark.
    static void Change(DocumentWindow& window) {
        model::CreateObject(*window.viewDocument(), model::ObjectType::Rectangle);
        model::MarkChanged(*window.view());
    }
    // Lets the copies due after the present event be written, and waits for them.
    void Settle() {
        QApplication::processEvents();
        recovery->waitForWrites();
    }
    static Bytes Get(const std::string& path) {
        Bytes bytes;
        static_cast<void>(model::ReadFileBytes(path, bytes));
        return bytes;
    }
    std::size_t ObjectsIn(const std::string& path) {
        const Bytes bytes = Get(path);
        auto document = model::NewDrawingDocument(app.shared);
        model::ByteReader in(bytes);
        EXPECT_TRUE(model::ReadDrawing(in, *document)) << path;
        const std::size_t n = document->objects.size();
        model::FreeDocumentObjects(*document);
        return n;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            titles.push_back(s->windowTitle().toStdString());
        }
        return titles;
    }
    // A run that wrote copies of these drawings (or libraries) and then ended without removing its
    // folder.
    std::string LeftRun(const std::vector<std::pair<std::string, Bytes>>& copies,
                        model::CopyKind kind = model::CopyKind::Drawing) {
        std::string why;
        auto run = model::RecoveryRun::start(directory, why);
        EXPECT_TRUE(run) << why;
        int window = 1;
        for (const auto& [name, bytes] : copies) {
            EXPECT_TRUE(run->writeCopy(window++, name, bytes, kind));
        }
        return run->folder();
    }
    // The symbol count and each symbol's object count of the library file at path.
    std::vector<std::size_t> SymbolObjectsIn(const std::string& path) {
        const Bytes bytes = Get(path);
        model::ByteReader in(bytes);
        auto read = model::ReadLibrary(in, app.shared);
        EXPECT_TRUE(read) << path;
        std::vector<std::size_t> counts;
        if (read) {
            for (const auto& entry : read.value()->symbols) {
                counts.push_back(entry->drawing->objects.size());
                model::FreeDocumentObjects(*entry->drawing);
            }
        }
        return counts;
    }
};

// The first change after a drawing is made or saved is copied at once, and the copy is what a
// save writes; later changes wait for the minute's copy; saving takes the copy away.
TEST_F(RecoveryWindowTest, TheFirstChangeIsCopiedAtOnceAndLaterOnesEveryMinute) {
    DrawingWindow* window = NewDrawingWindow(*frame);
    ASSERT_TRUE(window);
    const std::string copy = recovery->copyPath(*window);
    Settle();
    EXPECT_FALSE(fs::exists(copy)) << "nothing unsaved yet";
    Change(*window);
    Settle();
    ASSERT_TRUE(fs::exists(copy));
    const Bytes copied = Get(copy);

    const std::string saved = dir.path().toStdString() + "/saved.qlp";
    SetDocumentTitle(*window, saved);
    ASSERT_EQ(SaveCommand(*frame, *window), 1);
    EXPECT_EQ(Get(saved), copied) << "the copy holds what a save writes";
    EXPECT_FALSE(fs::exists(copy)) << "saved, the copy goes";

    Change(*window);
    Settle();
    ASSERT_TRUE(fs::exists(copy)) << "the first change after a save";
    EXPECT_EQ(ObjectsIn(copy), 2u);
    Change(*window);
    Settle();
    EXPECT_EQ(ObjectsIn(copy), 2u) << "a later change waits for the minute";
    recovery->writeDue();
    recovery->waitForWrites();
    EXPECT_EQ(ObjectsIn(copy), 3u);
    EXPECT_NE(window->viewDocument()->modified, 0) << "copying leaves the drawing changed";
}

// A window closed on purpose takes its copy along; the normal end takes the run's folder.
TEST_F(RecoveryWindowTest, ClosingTakesTheCopyAndTheNormalEndTheFolder) {
    DrawingWindow* first = NewDrawingWindow(*frame);
    DrawingWindow* second = NewDrawingWindow(*frame);
    Change(*first);
    Change(*second);
    Settle();
    const std::string firstCopy = recovery->copyPath(*first);
    const std::string secondCopy = recovery->copyPath(*second);
    ASSERT_NE(firstCopy, secondCopy);
    ASSERT_TRUE(fs::exists(firstCopy) && fs::exists(secondCopy));
    first->closeWithoutAsking();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fs::exists(firstCopy));
    EXPECT_TRUE(fs::exists(secondCopy));
    const std::string folder = recovery->folder();
    recovery->end();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(model::FindLeftRuns(directory).empty());
}

// Accepted, the copies a run left open as untitled drawings marked changed, named in one
// question; their own copies are written and the old folder goes.
TEST_F(RecoveryWindowTest, LeftCopiesOpenAsUntitledChangedDrawings) {
    const auto everything = quillet::testing::EverythingDrawing();
    auto empty = model::NewDrawingDocument(app.shared);
    Bytes emptyBytes;
    model::ByteWriter out(emptyBytes);
    model::WriteDrawing(out, *empty);
    const std::string left =
        LeftRun({{"/home/u/house.qlp", everything.bytes.data}, {"Drawing3", emptyBytes}});
    prompter.answer(PromptAnswer::Yes);
    EXPECT_EQ(OfferLeftCopies(*frame, directory), 2);
    ASSERT_EQ(prompter.questions().size(), 1u);
    const std::string& question = prompter.questions()[0].text;
    EXPECT_NE(question.find("/home/u/house.qlp (kept "), std::string::npos) << question;
    EXPECT_NE(question.find("Drawing3 (kept "), std::string::npos) << question;
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Drawing1", "Drawing2"}));
    const auto windows = frame->documentWindows(); // the top of the stack first
    ASSERT_EQ(windows.size(), 2u);
    const DocumentWindow* house = windows[1];
    EXPECT_TRUE(house->path().empty()) << "untitled: a save asks where";
    EXPECT_EQ(house->isChanged(), true);
    EXPECT_EQ(const_cast<DocumentWindow*>(house)->viewDocument()->objects.size(), everything.objectCount);
    EXPECT_FALSE(fs::exists(left));
    for (DocumentWindow* w : windows) {
        EXPECT_TRUE(fs::exists(recovery->copyPath(*w))) << w->title();
    }
}

// A library window keeps its copy as a drawing window does, in the library file format: every
// symbol, changes of the symbol shown and of the library itself (a new symbol) alike.
TEST_F(RecoveryWindowTest, ALibraryIsCopiedWholeInTheLibraryFormat) {
    LibraryWindow* window = NewLibraryWindow(*frame);
    ASSERT_TRUE(window);
    window->librarySaved(); // as if just opened: nothing unsaved
    const std::string copy = recovery->copyPath(*window);
    EXPECT_TRUE(copy.ends_with(".qlb")) << copy;
    Change(*window);
    Settle();
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(SymbolObjectsIn(copy), (std::vector<std::size_t>{1}));
    window->buttonClicked(SymbolButton::New);
    Change(*window);
    Change(*window);
    recovery->writeDue();
    recovery->waitForWrites();
    EXPECT_EQ(SymbolObjectsIn(copy), (std::vector<std::size_t>{1, 2}));

    const std::string saved = dir.path().toStdString() + "/saved.qlb";
    SetDocumentTitle(*window, saved);
    ASSERT_EQ(SaveCommand(*frame, *window), 1);
    EXPECT_FALSE(fs::exists(copy)) << "saved, the copy goes";
    window->buttonClicked(SymbolButton::New);
    Settle();
    EXPECT_EQ(SymbolObjectsIn(copy), (std::vector<std::size_t>{1, 2, 0})) << "a new symbol is a change";
}

// A library's copy left by a run is offered as a library and opens in a library window, untitled
// and changed, holding every symbol of the copy.
TEST_F(RecoveryWindowTest, ALeftLibraryCopyOpensAsAnUntitledChangedLibrary) {
    const auto library = quillet::testing::SampleLibrary();
    const std::string left = LeftRun({{"/home/u/parts.qlb", library.bytes.data}}, model::CopyKind::Library);
    prompter.answer(PromptAnswer::Yes);
    EXPECT_EQ(OfferLeftCopies(*frame, directory), 1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    const std::string& question = prompter.questions()[0].text;
    EXPECT_NE(question.find("this library:\n\n/home/u/parts.qlb (kept "), std::string::npos) << question;
    EXPECT_NE(question.find("as a new untitled library?"), std::string::npos) << question;
    const auto windows = frame->documentWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto* opened = qobject_cast<LibraryWindow*>(windows[0]);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Library1"}));
    EXPECT_TRUE(opened->path().empty());
    EXPECT_TRUE(opened->isChanged());
    ASSERT_EQ(opened->library().symbols.size(), 3u);
    EXPECT_EQ(opened->library().symbols[1]->entryNumber, 5);
    EXPECT_EQ(opened->library().symbols[1]->drawing->objects.size(), 1u);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(SymbolObjectsIn(recovery->copyPath(*opened)).size(), 3u);
}

// Declined, the copies are kept and offered at the next start once more; declined again, they go.
TEST_F(RecoveryWindowTest, DeclinedCopiesAreOfferedOnceMoreAndThenRemoved) {
    const std::string left = LeftRun({{"Drawing1", quillet::testing::EverythingDrawing().bytes.data}});
    prompter.answer(PromptAnswer::No);
    EXPECT_EQ(OfferLeftCopies(*frame, directory), 0);
    EXPECT_TRUE(fs::exists(left));
    prompter.answer(PromptAnswer::No);
    EXPECT_EQ(OfferLeftCopies(*frame, directory), 0);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(OfferLeftCopies(*frame, directory), 0);
    EXPECT_EQ(prompter.questions().size(), 2u);
    EXPECT_TRUE(Titles().empty());
}

// Copies that cannot be written give one notice in the run, and the drawings stay as they were.
TEST_F(RecoveryWindowTest, CopiesThatCannotBeWrittenGiveOneNotice) {
    DrawingWindow* first = NewDrawingWindow(*frame);
    DrawingWindow* second = NewDrawingWindow(*frame);
    fs::remove_all(recovery->folder());
    prompter.answer(PromptAnswer::Ok);
    Change(*first);
    Change(*second);
    Settle();
    recovery->writeDue();
    Settle();
    QApplication::processEvents();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.questions()[0].text.find("could not keep a recovery copy of Drawing"),
              std::string::npos)
        << prompter.questions()[0].text;
    EXPECT_NE(first->viewDocument()->modified, 0);
    EXPECT_NE(second->viewDocument()->modified, 0);
}

// Taking the snapshot of a drawing of 100,000 objects keeps the window waiting only for
// milliseconds: the drawing is put into bytes and written by the forked process.
TEST_F(RecoveryWindowTest, ACopyOfALargeDrawingKeepsTheWindowWaitingOnlyBriefly) {
    DrawingWindow* window = NewDrawingWindow(*frame);
    model::DrawingDocument& document = *window->viewDocument();
    for (int i = 0; i < 100000; ++i) {
        model::CreateObject(document, model::ObjectType::Rectangle);
    }
    model::MarkChanged(*window->view());
    const auto start = std::chrono::steady_clock::now();
    recovery->writeDue();
    const auto waited = std::chrono::steady_clock::now() - start;
    recovery->waitForWrites();
    EXPECT_EQ(ObjectsIn(recovery->copyPath(*window)), 100000u);
    std::cout << "waited " << std::chrono::duration_cast<std::chrono::microseconds>(waited).count()
              << " us\n";
    EXPECT_LT(waited, std::chrono::milliseconds(20));
}

} // namespace
} // namespace quillet::shell
