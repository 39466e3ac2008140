// The frame driven as a user drives it: commands by number, menu states read from the actions,
// questions answered by a script, files in a temporary directory.
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"
#include "model/ObjectOperations.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/DocumentWindow.h"
#include "shell/DrawingWindow.h"
#include "shell/FileCommands.h"
#include "shell/FileDrops.h"
#include "shell/FrameWindow.h"
#include "shell/HelpWindow.h"
#include "shell/OpenQueue.h"
#include "support/DrawingFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompter.h"
#include "view/DrawingView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace quillet::shell {
namespace {

using platform::PromptAnswer;

class ScriptedDialogs final : public DialogRunner {
public:
    std::deque<std::optional<std::string>> openAnswers, saveAnswers;
    std::deque<NewFileChoice> newAnswers;
    std::vector<std::string> savePatterns;
    int abouts = 0;

    std::optional<std::string> openFile(QWidget*, const std::string&, const std::string&) override {
        return Next(openAnswers);
    }
    // As the real dialog does, a new name is made as an empty file when it is accepted.
    std::optional<SaveDialogResult> saveFile(QWidget*, const std::string& pattern,
                                             const std::string&) override {
        savePatterns.push_back(pattern);
        const auto name = Next(saveAnswers);
        if (!name) {
            return std::nullopt;
        }
        SaveDialogResult result{*name};
        result.overwrote = std::filesystem::exists(*name);
        result.created = !result.overwrote && std::ofstream(*name).good();
        return result;
    }
    NewFileChoice newFile(QWidget*, int&) override {
        if (newAnswers.empty()) {
            ADD_FAILURE() << "unexpected New dialog";
            return NewFileChoice::Cancelled;
        }
        const NewFileChoice a = newAnswers.front();
        newAnswers.pop_front();
        return a;
    }
    void about(QWidget*) override { ++abouts; }
    int pasteSpecial(QWidget*, int&) override {
        ADD_FAILURE() << "unexpected Paste Special dialog";
        return 0;
    }
    int exportDrawing(QWidget*, ExportSettings&) override {
        ADD_FAILURE() << "unexpected Export dialog";
        return 0;
    }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& q) {
        if (q.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto a = q.front();
        q.pop_front();
        return a;
    }
};

class FrameTest : public ::testing::Test {
protected:
    quillet::testing::ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    AppContext app{prompter, dialogs, 96, 96};
    std::unique_ptr<FrameWindow> frame;
    QTemporaryDir dir;

    void SetUp() override {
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
        EXPECT_TRUE(prompter.scriptUsedUp());
    }
    std::string Path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }
    void Run(CommandId id) {
        frame->dispatchCommand(id);
        QApplication::processEvents();
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            titles.push_back(s->windowTitle().toStdString());
        }
        return titles;
    }
    bool Enabled(CommandId id) {
        frame->updateMenuState();
        return frame->action(id)->isEnabled();
    }
    DrawingWindow& Active() { return *qobject_cast<DrawingWindow*>(frame->activeChild()); }
    void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> ReadFile(const std::string& path) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(model::ReadFileBytes(path, bytes));
        return bytes;
    }
};

TEST_F(FrameTest, NewWindowsAreNumberedAndOnlyTheFirstIsMaximized) {
    dialogs.newAnswers = {NewFileChoice::Drawing, NewFileChoice::Library, NewFileChoice::Drawing,
                          NewFileChoice::Cancelled};
    Run(CommandId::New);
    Run(CommandId::New);
    Run(CommandId::New);
    Run(CommandId::New); // cancelled
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Drawing1", "Library2", "Drawing3"}));
    const auto subs = frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    EXPECT_TRUE(
        std::any_of(subs.begin(), subs.end(), [](const QMdiSubWindow* s) { return s->isMaximized(); }));
    // A fresh drawing's font rebuild makes its current font Helv 10.
    EXPECT_EQ(Active().viewDocument()->currentFont.pointSize, 10);
}

// The frame's caption names a maximized drawing once, follows its title, and is the bare frame
// title when no drawing is maximized.
TEST_F(FrameTest, TheCaptionNamesTheMaximizedDrawingOnce) {
    dialogs.newAnswers = {NewFileChoice::Drawing};
    Run(CommandId::New);
    QMdiSubWindow* sub = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub && sub->isMaximized());
    EXPECT_EQ(frame->windowTitle().toStdString(), "Quillet - [Drawing1]");
    SetDocumentTitle(Active(), "/tmp/house.qlp");
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle().toStdString(), "Quillet - [/tmp/house.qlp]");
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle().toStdString(), "Quillet");
}

// Cascade lays the windows over one another, each a good part of the frame's client area rather
// than its title bar alone, each further down and to the right.
TEST_F(FrameTest, CascadedWindowsKeepAUsableSize) {
    dialogs.newAnswers = {NewFileChoice::Drawing, NewFileChoice::Drawing, NewFileChoice::Drawing};
    for (int i = 0; i < 3; ++i) {
        Run(CommandId::New);
    }
    Run(CommandId::Cascade);
    const QSize area = frame->mdiArea()->viewport()->size();
    QPoint previous(-1, -1);
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_GE(sub->height(), area.height() / 2) << sub->windowTitle().toStdString();
        EXPECT_GE(sub->width(), area.width() / 2) << sub->windowTitle().toStdString();
        EXPECT_GT(sub->x(), previous.x());
        EXPECT_GT(sub->y(), previous.y());
        previous = sub->pos();
    }
}

// After Tile and the activation of another window, Cascade still leaves every title bar in sight:
// no window in front of another covers the title bar of the one behind, and the active window is
// in front of all.
TEST_F(FrameTest, CascadeKeepsEveryTitleBarVisibleWithTheActiveWindowInFront) {
    dialogs.newAnswers = {NewFileChoice::Drawing, NewFileChoice::Drawing, NewFileChoice::Drawing,
                          NewFileChoice::Drawing};
    for (int i = 0; i < 4; ++i) {
        Run(CommandId::New);
    }
    QMdiArea& area = *frame->mdiArea();
    for (const int activate : {0, 2}) {
        SCOPED_TRACE(activate);
        Run(CommandId::Tile);
        QMdiSubWindow* chosen = area.subWindowList(QMdiArea::CreationOrder)[activate];
        area.setActiveSubWindow(chosen);
        QApplication::processEvents();
        Run(CommandId::Cascade);
        const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder); // back first
        ASSERT_EQ(stack.size(), 4);
        EXPECT_EQ(stack.back(), chosen) << "the active window is in front";
        EXPECT_EQ(area.activeSubWindow(), chosen);
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QMdiSubWindow* behind = stack[i];
            // The title bar: all of the window above its contents.
            const int titleHeight = behind->widget()->mapTo(behind, QPoint(0, 0)).y();
            ASSERT_GT(titleHeight, 0);
            const QRect title(behind->pos(), QSize(behind->width(), titleHeight));
            EXPECT_TRUE(area.viewport()->rect().contains(title)) << behind->windowTitle().toStdString();
            for (qsizetype j = i + 1; j < stack.size(); ++j) {
                EXPECT_FALSE(stack[j]->geometry().intersects(title))
                    << stack[j]->windowTitle().toStdString() << " covers the title bar of "
                    << behind->windowTitle().toStdString();
            }
        }
        // The MDI area re-tiles on a resize only while the windows are still tiled.
        std::vector<QRect> cascaded;
        for (const QMdiSubWindow* w : stack) {
            cascaded.push_back(w->geometry());
        }
        frame->resize(frame->width() + 40, frame->height() + 30);
        QApplication::processEvents();
        for (qsizetype i = 0; i < stack.size(); ++i) {
            EXPECT_EQ(stack[i]->geometry(), cascaded[static_cast<std::size_t>(i)]) << "stays cascaded";
        }
        frame->resize(900, 700);
        QApplication::processEvents();
    }
}

// The desktop's shortcuts reach their commands from inside a drawing; the MDI window's own Close
// shortcut must not take Ctrl+W away from the frame's (two owners of a key make it do nothing).
TEST_F(FrameTest, ShortcutsReachTheirCommandsFromADrawing) {
    dialogs.newAnswers = {NewFileChoice::Drawing, NewFileChoice::Drawing};
    Run(CommandId::New);
    Run(CommandId::New);
    frame->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(Titles().size(), 2u);
    QTest::keyClick(Active().view(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Drawing1"});
    dialogs.newAnswers = {NewFileChoice::Drawing};
    QTest::keyClick(Active().view(), Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Titles().size(), 2u);
    // The system menu's Close keeps the classic Ctrl+F4.
    QTest::keyClick(Active().view(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Titles().size(), 1u);
}

TEST_F(FrameTest, MenuStatesWithAndWithoutAWindow) {
    for (const CommandId id : {CommandId::Save, CommandId::SaveAs, CommandId::Close, CommandId::PrinterSetup,
                               CommandId::Undo, CommandId::Cut, CommandId::Paste, CommandId::ShowRuler,
                               CommandId::Fill, CommandId::Bold, CommandId::Export, CommandId::RotateLeft}) {
        EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
    }
    for (const CommandId id : {CommandId::New, CommandId::Open, CommandId::Exit, CommandId::Tile,
                               CommandId::HelpIndex, CommandId::About}) {
        EXPECT_TRUE(Enabled(id)) << static_cast<int>(id);
    }
    NewDrawingWindow(*frame);
    EXPECT_TRUE(Enabled(CommandId::Save));
    EXPECT_TRUE(Enabled(CommandId::ShowRuler));
    EXPECT_FALSE(Enabled(CommandId::Export)); // an empty drawing
    EXPECT_FALSE(Enabled(CommandId::Cut));    // nothing selected
    EXPECT_FALSE(Enabled(CommandId::Undo));   // nothing to undo
    EXPECT_EQ(frame->action(CommandId::ShowRuler)->text().toStdString(), "Hide &Ruler");
    EXPECT_TRUE(frame->action(CommandId::Plain)->isChecked());
    EXPECT_TRUE(frame->action(CommandId::DrawingGrid)->isChecked());

    Run(CommandId::ShowRuler);
    frame->updateMenuState();
    EXPECT_EQ(Active().viewDocument()->rulerShown, 0);
    EXPECT_EQ(frame->action(CommandId::ShowRuler)->text().toStdString(), "Show &Ruler");

    model::DrawObject* bitmap = model::CreateObject(*Active().viewDocument(), model::ObjectType::Bitmap);
    bitmap->selected = 1;
    Active().viewDocument()->selectionState = model::SelectionState::One;
    Active().viewDocument()->selectedObject = bitmap;
    EXPECT_TRUE(Enabled(CommandId::Cut));
    EXPECT_TRUE(Enabled(CommandId::Export));
    EXPECT_FALSE(Enabled(CommandId::RotateLeft));
}

TEST_F(FrameTest, OpenKeepsThePathAndSavesByteForByte) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const std::string path = Path("House.qlp");
    WriteFile(path, fixture.bytes.data);
    dialogs.openAnswers = {path};
    Run(CommandId::Open);
    ASSERT_EQ(Titles(), std::vector<std::string>{path});
    EXPECT_EQ(Active().viewDocument()->objects.size(), fixture.objectCount);
    Run(CommandId::Save);
    const auto saved = ReadFile(path);
    ASSERT_EQ(saved.size(), fixture.bytes.size());
    // The visible extent is the window's own, recomputed whenever its view is sized.
    auto ignored = fixture.ignoredWords;
    ignored.insert({14, 16});
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (!ignored.count(i) && !(i > 0 && ignored.count(i - 1))) {
            ASSERT_EQ(saved[i], fixture.bytes.data[i]) << "at byte " << i;
        }
    }
}

// A drawing whose ruler marks stand at 1200 units on both rulers: pixel 104, between ticks and clear
// of the numbers. The count saved with it is what a session left, and reading clears it.
std::vector<std::uint8_t> DrawingWithMarksAt1200(model::SharedStyles& shared) {
    auto document = model::NewDrawingDocument(shared);
    document->rulerMarkX = 1200;
    document->rulerMarkY = 1200;
    document->rulerMarkShowCount = 3;
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    model::WriteDrawing(out, *document);
    return bytes;
}

// The marks are drawn into the rulers inverted with gray: on white they are 0x7F7F7F.
bool MarksAt(const view::DrawingView& v, int x, int y) {
    const QImage& s = v.surface();
    return (s.pixel(x, 2) & 0xFFFFFFu) == 0x7F7F7Fu && (s.pixel(2, y) & 0xFFFFFFu) == 0x7F7F7Fu;
}

// Whether the window was activated before its drawing was loaded into it or after, the marks are
// shown once: a hide and show around a move takes them along, and deactivating removes them.
TEST_F(FrameTest, RulerMarksOfALoadedDrawingAreShownOnceWhicheverComesFirst) {
    for (const bool activatedFirst : {false, true}) {
        SCOPED_TRACE(activatedFirst ? "activated, then loaded" : "loaded, then activated");
        auto document = model::NewDrawingDocument(app.shared);
        const auto bytes = DrawingWithMarksAt1200(app.shared);
        model::ByteReader in(bytes);
        ASSERT_TRUE(model::ReadDrawing(in, *document));
        DrawingWindow window(*frame, std::move(document));
        window.resize(500, 400);
        window.show();
        QApplication::processEvents();
        if (activatedFirst) {
            window.setActive(true);
            window.documentLoaded();
        } else {
            window.documentLoaded();
            window.setActive(true);
        }
        view::DrawingView& v = *window.view();
        v.updateNow();
        model::DrawingDocument& d = *window.viewDocument();
        EXPECT_EQ(d.rulerMarkShowCount, 1);
        EXPECT_TRUE(MarksAt(v, 104, 104));

        v.hideRulerMarks();
        d.rulerMarkX = 2700; // pixel 204
        d.rulerMarkY = 2700;
        v.showRulerMarks();
        EXPECT_TRUE(MarksAt(v, 204, 204)) << "the marks follow";
        EXPECT_FALSE(MarksAt(v, 104, 104)) << "and leave nothing behind";

        window.setActive(false);
        EXPECT_EQ(d.rulerMarkShowCount, 0);
        EXPECT_FALSE(MarksAt(v, 204, 204));
    }
}

// Opened from a file, the drawing's marks follow the mouse, and saving at once stores the count
// the marks have while shown.
TEST_F(FrameTest, AnOpenedDrawingsRulerMarksFollowTheMouseAndSaveTheirShownCount) {
    const std::string path = Path("marks.qlp");
    WriteFile(path, DrawingWithMarksAt1200(app.shared));
    dialogs.openAnswers = {path};
    Run(CommandId::Open);
    ASSERT_EQ(Titles(), std::vector<std::string>{path});
    view::DrawingView& v = *Active().view();
    v.updateNow();
    EXPECT_EQ(Active().viewDocument()->rulerMarkShowCount, 1);
    EXPECT_TRUE(MarksAt(v, 104, 104));

    QMouseEvent move(QEvent::MouseMove, QPointF(204, 204), v.mapToGlobal(QPointF(204, 204)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&v, &move);
    EXPECT_TRUE(MarksAt(v, 204, 204)) << "the marks follow the mouse";
    EXPECT_FALSE(MarksAt(v, 104, 104));

    Run(CommandId::Save);
    const auto saved = ReadFile(path);
    ASSERT_GE(saved.size(), 28u);
    EXPECT_EQ(saved[26] | saved[27] << 8, 1) << "rulerMarkShowCount as saved";
}

TEST_F(FrameTest, FilesThatCannotBeUsedMakeNoWindow) {
    const std::string bad = Path("bad.qlp");
    WriteFile(bad, {5, 0, 1, 2});
    const std::string damaged = Path("damaged.qlp");
    const auto fixture = quillet::testing::EverythingDrawing();
    WriteFile(damaged,
              std::vector<std::uint8_t>(fixture.bytes.data.begin(), fixture.bytes.data.begin() + 17900));
    prompter.answer(PromptAnswer::Ok);
    prompter.answer(PromptAnswer::Ok);
    EXPECT_EQ(OpenCommand(*frame, bad), 1);
    EXPECT_EQ(OpenCommand(*frame, damaged), 1);
    EXPECT_EQ(OpenCommand(*frame, Path("missing.qlp")), 0); // not reported
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions()[0].text, "Can't Load File - Bad File Format");
    EXPECT_EQ(prompter.questions()[1].text, "Can't Load File - Bad File Format");
    EXPECT_TRUE(Titles().empty());
}

TEST_F(FrameTest, SaveAsTakesTheDialogsPathAndCancelKeepsTheDrawingModified) {
    NewDrawingWindow(*frame);
    model::CreateObject(*Active().viewDocument(), model::ObjectType::Rectangle);
    Active().viewDocument()->modified = 1;
    dialogs.saveAnswers = {std::nullopt, Path("first.qlp")};
    Run(CommandId::Save); // untitled: Save As, cancelled
    EXPECT_EQ(Active().viewDocument()->modified, 1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Drawing1"});
    Run(CommandId::Save);
    EXPECT_EQ(dialogs.savePatterns, (std::vector<std::string>{"*.QLP", "*.QLP"}));
    EXPECT_EQ(Titles(), std::vector<std::string>{Path("first.qlp")});
    EXPECT_EQ(Active().viewDocument()->modified, 0);
    EXPECT_EQ(ReadFile(Path("first.qlp")).size(), 17768u + 28u);
}

TEST_F(FrameTest, AFailedSaveSaysWhyAndKeepsTheModifiedMark) {
    // A directory that vanished after the drawing was saved there.
    const std::string gone = Path("gone");
    std::filesystem::create_directory(gone);
    NewDrawingWindow(*frame);
    SetDocumentTitle(Active(), gone + "/drawing.qlp");
    std::filesystem::remove(gone);
    Active().viewDocument()->modified = 1;
    prompter.answer(PromptAnswer::Ok);
    Run(CommandId::Save);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.questions()[0].text.find(gone + "/drawing.qlp"), std::string::npos);
    EXPECT_NE(prompter.questions()[0].text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(Active().viewDocument()->modified, 1);
    // Answering Yes to the save question of a drawing that cannot be saved keeps it open.
    prompter.answer(PromptAnswer::Yes);
    prompter.answer(PromptAnswer::Ok);
    Run(CommandId::Close);
    EXPECT_EQ(Titles().size(), 1u);
}

TEST_F(FrameTest, AFailedSaveKeepsTheOldFile) {
    const std::string path = Path("kept.qlp");
    NewDrawingWindow(*frame);
    SetDocumentTitle(Active(), path);
    Run(CommandId::Save);
    const auto before = ReadFile(path);
    model::CreateObject(*Active().viewDocument(), model::ObjectType::Circle);
    Active().viewDocument()->modified = 1;
    prompter.answer(PromptAnswer::Ok);
    {
        quillet::testing::FileSizeLimit diskFull(1000); // less than the record alone
        Run(CommandId::Save);
    }
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.questions()[0].text.find(path), std::string::npos);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Active().viewDocument()->modified, 1);
}

// Save As onto a full disk: the error is shown, the file the dialog made is taken away again (one
// that was there before is kept as it was), and the window keeps its name.
TEST_F(FrameTest, AFailedSaveAsKeepsTheOldNameAndLeavesNothingBehind) {
    const std::string opened = Path("opened.qlp");
    const std::string existing = Path("existing.qlp");
    WriteFile(existing, {1, 2, 3});
    NewDrawingWindow(*frame);
    SetDocumentTitle(Active(), opened);
    model::CreateObject(*Active().viewDocument(), model::ObjectType::Rectangle);
    Active().viewDocument()->modified = 1;
    for (const std::string& chosen : {Path("new.qlp"), existing}) {
        dialogs.saveAnswers = {chosen};
        prompter.answer(PromptAnswer::Ok);
        {
            quillet::testing::FileSizeLimit diskFull(1000);
            Run(CommandId::SaveAs);
        }
        ASSERT_FALSE(prompter.questions().empty());
        EXPECT_EQ(prompter.questions().back().text, "Cannot write " + chosen + ": File too large");
        EXPECT_EQ(Titles(), std::vector<std::string>{opened});
        EXPECT_EQ(Active().path(), opened);
        EXPECT_EQ(Active().viewDocument()->modified, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(Path("new.qlp")));
    EXPECT_EQ(ReadFile(existing), (std::vector<std::uint8_t>{1, 2, 3}));
}

// A drawing whose file nobody may write (as the CI's root could) is not saved over: the usual
// message names the file and the reason, the file and the modified mark stay.
TEST_F(FrameTest, AReadOnlyFileIsNotSavedOver) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const std::string path = Path("read-only.qlp");
    WriteFile(path, fixture.bytes.data);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(OpenCommand(*frame, path), 1);
    Active().viewDocument()->modified = 1;
    prompter.answer(PromptAnswer::Ok);
    Run(CommandId::Save);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "Cannot write " + path + ": Permission denied");
    EXPECT_EQ(Active().viewDocument()->modified, 1);
    EXPECT_EQ(ReadFile(path), fixture.bytes.data);
}

// A file name that is not UTF-8 is kept as its bytes: Save writes the file that was opened, and
// only the title shows a replacement character.
TEST_F(FrameTest, ANameThatIsNotUtf8IsSavedToTheSameFile) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const std::string path = dir.path().toStdString() + "/caf\xe9.qlp"; // not through QString
    WriteFile(path, fixture.bytes.data);
    ASSERT_EQ(OpenCommand(*frame, path), 1);
    EXPECT_EQ(Active().path(), path);
    EXPECT_EQ(Titles(), std::vector<std::string>{dir.path().toStdString() + "/caf\xef\xbf\xbd.qlp"});
    model::CreateObject(*Active().viewDocument(), model::ObjectType::Circle);
    Active().viewDocument()->modified = 1;
    Run(CommandId::Save);
    EXPECT_EQ(Active().viewDocument()->modified, 0);
    EXPECT_GT(ReadFile(path).size(), fixture.bytes.size());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"caf\xe9.qlp"});
}

TEST_F(FrameTest, CloseAllStopsAtTheFirstCancel) {
    for (int i = 0; i < 3; ++i) {
        NewDrawingWindow(*frame)->viewDocument()->modified = 1;
    }
    prompter.answer(PromptAnswer::No);     // the top window goes
    prompter.answer(PromptAnswer::Cancel); // the second stays, and so does the third
    Run(CommandId::CloseAll);
    EXPECT_EQ(Titles().size(), 2u);
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions()[0].text, "Save Drawing3?");
    EXPECT_EQ(prompter.questions()[1].text, "Save Drawing2?");

    // Quitting asks first, then every window's question.
    prompter.answer(PromptAnswer::Cancel);
    EXPECT_FALSE(frame->close());
    prompter.answer(PromptAnswer::Ok);
    prompter.answer(PromptAnswer::No);
    prompter.answer(PromptAnswer::No);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(Titles().empty());
}

TEST_F(FrameTest, CloseAsksOnlyForChangedDrawingsAndYesSavesFirst) {
    NewDrawingWindow(*frame);
    Run(CommandId::Close); // unchanged: no question
    EXPECT_TRUE(Titles().empty());
    NewDrawingWindow(*frame)->viewDocument()->modified = 1;
    prompter.answer(PromptAnswer::Yes);
    dialogs.saveAnswers = {std::nullopt}; // the save dialog cancelled keeps the window
    Run(CommandId::Close);
    EXPECT_EQ(Titles().size(), 1u);
    prompter.answer(PromptAnswer::Yes);
    dialogs.saveAnswers = {Path("kept.qlp")};
    Run(CommandId::Close);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(ReadFile(Path("kept.qlp")).size(), 17768u);
}

TEST_F(FrameTest, HelpOpensTheManualPages) {
    Run(CommandId::HelpIndex);
    ASSERT_NE(frame->helpWindow(), nullptr);
    EXPECT_EQ(frame->helpWindow()->currentPage().toStdString(), "index.html");
    EXPECT_EQ(frame->helpWindow()->pageTitle().toStdString(), "Quillet Help") << "the page was loaded";
    Run(CommandId::HelpKeyboard);
    EXPECT_EQ(frame->helpWindow()->currentPage().toStdString(), "keys.html");
    EXPECT_EQ(frame->helpWindow()->pageTitle().toStdString(), "Keyboard");
    Run(CommandId::About);
    EXPECT_EQ(dialogs.abouts, 1);
}

// The manual has pages on the tools, on selecting and on undo; the contents and the keyboard page
// lead to them, and no link on any page leads nowhere.
TEST_F(FrameTest, HelpPagesCoverTheToolsSelectingAndUndoAndTheirLinksHold) {
    Run(CommandId::HelpIndex);
    ASSERT_NE(frame->helpWindow(), nullptr);
    auto pageText = [](const QString& page) {
        QFile file(":/help/" + page);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const struct {
        const char* page;
        const char* title;
        std::vector<const char*> mentions;
    } pages[] = {
        {"tools.html",
         "Drawing Tools",
         {"Pointer", "Line", "Text", "Rectangle", "Rounded Rectangle", "Circle", "Arc", "Pie", "Polygon",
          "Segment", "Bezier", "Open Curve", "Closed Curve", "Arrow Handle"}},
        {"selecting.html", "Selecting Objects", {"Shift", "Ctrl", "rectangle", "group"}},
        {"undo.html", "Undo and Redo", {"Ctrl+Z", "Alt+Backspace", "redo"}},
        {"arrange.html", "Arranging Objects", {"Bring To Front", "Rotate", "Flip", "Group"}},
        {"styles.html", "Styles and Fonts", {"Fill", "Lines", "Endings", "Font", "Bold", "Double clicks"}},
        {"clipboard.html", "The Clipboard", {"Cut", "Copy", "Paste", "Paste Special", "Duplicate"}},
        {"libraries.html", "Symbol Libraries", {"Prev", "Next", "Search", "Props", "Linked", "Circular"}},
        {"printing.html",
         "Printing and Exporting",
         {"Print Preview", "Printer Setup", "Metafile", "SVG", "PDF"}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        frame->helpWindow()->showPage(p.page);
        EXPECT_EQ(frame->helpWindow()->pageTitle().toStdString(), p.title) << "the page was loaded";
        const QString text = pageText(p.page);
        for (const char* word : p.mentions) {
            EXPECT_TRUE(text.contains(word)) << word;
        }
        EXPECT_TRUE(pageText("index.html").contains(QString("href=\"") + p.page + "\""));
    }
    EXPECT_TRUE(pageText("keys.html").contains("href=\"undo.html\""));
    EXPECT_TRUE(pageText("keys.html").contains("href=\"selecting.html\""));

    const QRegularExpression link("href=\"([^\"#]*)(?:#([^\"]*))?\"");
    const QStringList all = QDir(":/help").entryList({"*.html"});
    ASSERT_GE(all.size(), 6);
    for (const QString& page : all) {
        const QString text = pageText(page);
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
            ASSERT_TRUE(all.contains(target)) << page.toStdString() << " links to " << target.toStdString();
            if (!m.captured(2).isEmpty()) {
                EXPECT_TRUE(pageText(target).contains("id=\"" + m.captured(2) + "\""))
                    << page.toStdString() << " links to " << m.captured(0).toStdString();
            }
        }
    }
}

// Files dragged from a file manager, dropped on the frame.
class FileDropTest : public FrameTest {
protected:
    // Sends the drag's enter and, when it was accepted, its drop to the frame, as the system
    // does; then lets the files open. Whether the frame accepted the drag.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(frame->width() / 2, frame->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a dropped file is never moved away";
        for (int i = 0; i < 200 && frame->openQueue().pending(); ++i) {
            QTest::qWait(10);
        }
        return true;
    }
    QUrl Url(const std::string& name) const {
        return QUrl::fromLocalFile(QString::fromStdString(Path(name)));
    }
};

// Dropped files open in the order they were dragged; one that is open already, under whatever
// name, has its window brought to the front instead of a second window; a damaged one is
// refused with the usual message.
TEST_F(FileDropTest, DroppedFilesOpenInOrder) {
    const auto fixture = quillet::testing::EverythingDrawing();
    for (const char* name : {"a.qlp", "b.qlp", "c.QLP"}) {
        WriteFile(Path(name), fixture.bytes.data);
    }
    WriteFile(Path("damaged.qlp"),
              std::vector<std::uint8_t>(fixture.bytes.data.begin(), fixture.bytes.data.begin() + 17900));
    ASSERT_EQ(OpenCommand(*frame, Path("a.qlp")), 1);
    prompter.answer(PromptAnswer::Ok);
    const QUrl aByAnotherName = QUrl::fromLocalFile(dir.path() + "/./a.qlp");
    ASSERT_TRUE(Drop({Url("c.QLP"), Url("damaged.qlp"), Url("b.qlp"), aByAnotherName}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{Path("a.qlp"), Path("c.QLP"), Path("b.qlp")}));
    EXPECT_EQ(Active().path(), Path("a.qlp"));
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "Can't Load File - Bad File Format");
}

// While a tool holds the mouse no window may come: the dropped or handed files wait for the
// drag to end.
TEST_F(FileDropTest, FilesWaitWhileAToolHoldsTheMouse) {
    WriteFile(Path("a.qlp"), quillet::testing::EverythingDrawing().bytes.data);
    app.environment.toolDrag.setActive(true);
    frame->openQueue().add({Path("a.qlp")}, IfAlreadyOpen::OpenAgain);
    QTest::qWait(300);
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(frame->openQueue().pending());
    app.environment.toolDrag.setActive(false);
    for (int i = 0; i < 200 && frame->openQueue().pending(); ++i) {
        QTest::qWait(10);
    }
    EXPECT_EQ(Titles(), std::vector<std::string>{Path("a.qlp")});
}

TEST_F(FileDropTest, OnlyDragsOfLocalFilesAreAccepted) {
    EXPECT_FALSE(Drop({QUrl("https://example.org/a.qlp")}));
    EXPECT_FALSE(Drop({}));
    EXPECT_FALSE(Drop({QUrl("file://elsewhere/tmp/a.qlp")}));
    EXPECT_TRUE(Titles().empty());
}

// A file name that is not UTF-8 comes in the drag percent-encoded, byte for byte, and keeps its
// bytes.
TEST(DraggedFiles, KeepTheBytesOfTheirNames) {
    QMimeData data;
    data.setUrls({QUrl("file:///tmp/caf%E9.qlp"), QUrl("https://example.org/x.qlp"),
                  QUrl("file:///tmp/a%20b.qlp"), QUrl("file://localhost/tmp/c.qlp")});
    EXPECT_EQ(DraggedFiles(data),
              (std::vector<std::string>{"/tmp/caf\xe9.qlp", "/tmp/a b.qlp", "/tmp/c.qlp"}));
}

} // namespace
} // namespace quillet::shell
