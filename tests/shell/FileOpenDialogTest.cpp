// The "Open File" dialog driven through its controls, on files in a temporary directory.
#include "shell/FileOpenDialog.h"

#include "shell/DialogTestSupport.h"
#include "shell/FileDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace quillet::shell {
namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using testing::ControlById;
using testing::ListTexts;

// Drives a FileOpenDialog without a user: the fixture fills a temporary directory, and a test
// looks up the dialog's controls by id, types, selects or clicks, then reads back the list, the
// edit, the directory label and the result. The process's current directory is shared state, since
// the dialog moves it when it lists another directory and relative names start from it. Questions
// and beeps are recorded by m_prompter, so an answer has to be queued before the click that asks
// for it. Table-driven suites cover typed text; the other tests cover selection, double clicks,
// deletion and the modal call.
const QString kEte = QString::fromUtf8("\xC3\xA9t\xC3\xA9.qlp"); // "été.qlp"

class FileOpenDialogTest : public testing::TemporaryDirectoryTest {
protected:
    void SetUp() override {
        TemporaryDirectoryTest::SetUp();
        // The extensions differ in letter case so that "*.QL*" has to ignore case to find all
        // three. notes.txt fails the pattern, and .hidden.qlp must stay out of the list until a
        // pattern starts with a dot.
        for (const char* name : {"HOUSE.QLP", "tree.qlb", "Zoo.Ql", "notes.txt", ".hidden.qlp"})
            makeFile(QString::fromLatin1(name));
        // Made apart from the loop because fromLatin1 would read the two UTF-8 bytes C3 A9 as two
        // characters instead of one é.
        makeFile(kEte);
        for (const char* name : {"art", "Bin", ".cache"})
            makeDirectory(QString::fromLatin1(name));
        makeFile(QStringLiteral("art/inner.qlp"));
    }

    // Uses show() rather than exec(), so the call returns at once and the test can work the
    // controls while the dialog is open.
    std::unique_ptr<FileOpenDialog> openDialog(const char* defaultExt = ".QL*") {
        auto dialog = std::make_unique<FileOpenDialog>(nullptr, m_prompter, "*.QL*", defaultExt);
        dialog->show();
        return dialog;
    }
    // Ids used by the tests: 10 is the edit, 11 the directory label, 12 the list, 1 accepts, 2
    // cancels and 13 deletes.
    static QLineEdit* name(const QWidget& d) { return ControlById<QLineEdit>(d, "10"); }
    static QLabel* directory(const QWidget& d) { return ControlById<QLabel>(d, "11"); }
    static QListWidget* list(const QWidget& d) { return ControlById<QListWidget>(d, "12"); }
    static QPushButton* button(const QWidget& d, const char* id) { return ControlById<QPushButton>(d, id); }
    // click() runs the connected slots before it returns, so the outcome can be checked on the
    // next line. An empty text disables the button, and click() on a disabled button does nothing.
    static void typeAndOpen(const QWidget& d, const QString& text) {
        name(d)->setText(text);
        button(d, "1")->click();
    }
    // Matches the whole text exactly, brackets included. A missing entry gives -1, for which
    // QListWidget::item() returns null.
    static int row(const QWidget& d, const QString& text) {
        return static_cast<int>(ListTexts(*list(d)).indexOf(text));
    }
};

TEST_F(FileOpenDialogTest, ListsMatchingFilesThenDirectoriesThenTheRoot) {
    const auto dialog = openDialog();
    // Files and directories are sorted separately without regard to case: tree.qlb comes before
    // Zoo.Ql and [art] before [Bin], where byte order would reverse both pairs.
    EXPECT_EQ(ListTexts(*list(*dialog)),
              (QStringList{"HOUSE.QLP", "tree.qlb", "Zoo.Ql", kEte, "[..]", "[art]", "[Bin]", "[/]"}));
    EXPECT_EQ(name(*dialog)->text(), "*.QL*");
    EXPECT_EQ(directory(*dialog)->text(), root());
    EXPECT_FALSE(button(*dialog, "13")->isEnabled());
    EXPECT_TRUE(button(*dialog, "1")->isEnabled());
    EXPECT_TRUE(button(*dialog, "1")->isDefault());
    name(*dialog)->clear();
    EXPECT_FALSE(button(*dialog, "1")->isEnabled());
}

struct ListingCase {
    const char* name;
    const char* typed; // "{root}" stands for the temporary directory
    const char* directory;
    const char* edit;
    QStringList entries;

    // googletest finds this by argument-dependent lookup and prints the case's name in failure
    // messages; without it the parameter would be dumped as raw bytes.
    friend void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }
};

class FileOpenDialogListing : public FileOpenDialogTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(FileOpenDialogListing, TypedDirectoryOrPatternIsListedAndBecomesCurrent) {
    const ListingCase& c = GetParam();
    const auto dialog = openDialog();
    typeAndOpen(*dialog, QString::fromUtf8(c.typed).replace(QStringLiteral("{root}"), root()));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QDir::currentPath(), path(QString::fromUtf8(c.directory)));
    EXPECT_EQ(directory(*dialog)->text(), path(QString::fromUtf8(c.directory)));
    EXPECT_EQ(name(*dialog)->text(), c.edit);
    EXPECT_EQ(ListTexts(*list(*dialog)), c.entries);
    EXPECT_TRUE(m_prompter.questions().empty());
    EXPECT_EQ(m_prompter.beeps(), 0);
}

const QStringList kArtEntries{"inner.qlp", "[..]", "[/]"};

// Patterns filter files only: "*.TXT" finds notes.txt and still lists [art] and [Bin], and ".*"
// brings up .hidden.qlp but not the directory .cache. The last argument makes the case's name part
// of the test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Typed, FileOpenDialogListing,
    ::testing::Values(
        ListingCase{"DirectoryEndingInSlash", "art/", "art", "*.QL*", kArtEntries},
        ListingCase{"SubdirectoryName", "art", "art", "*.QL*", kArtEntries},
        ListingCase{"AbsoluteDirectory", "{root}/art/", "art", "*.QL*", kArtEntries},
        ListingCase{"PatternInDirectory", "art/*.qlp", "art", "*.qlp", kArtEntries},
        ListingCase{"NewPatternHere", "*.TXT", "", "*.TXT", {"notes.txt", "[..]", "[art]", "[Bin]", "[/]"}},
        ListingCase{
            "HiddenFilesForADotPattern", ".*", "", ".*", {".hidden.qlp", "[..]", "[art]", "[Bin]", "[/]"}},
        ListingCase{"ParentOfSubdirectory",
                    "art/..",
                    "",
                    "*.QL*",
                    {"HOUSE.QLP", "tree.qlb", "Zoo.Ql", kEte, "[..]", "[art]", "[Bin]", "[/]"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FileOpenDialogTest, TheFileSystemRootIsListedWithoutAParent) {
    const auto dialog = openDialog();
    typeAndOpen(*dialog, QStringLiteral("/"));
    EXPECT_EQ(QDir::currentPath(), "/");
    const QStringList entries = ListTexts(*list(*dialog));
    EXPECT_FALSE(entries.contains("[..]"));
    EXPECT_EQ(entries.back(), "[/]");
    EXPECT_EQ(name(*dialog)->text(), "*.QL*");
}

struct InvalidCase {
    const char* name;
    QString typed;

    friend void PrintTo(const InvalidCase& c, std::ostream* out) { *out << c.name; }
};

class FileOpenDialogInvalid : public FileOpenDialogTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(FileOpenDialogInvalid, UnlistableTextGetsInvalidFilePathAndStays) {
    const auto dialog = openDialog();
    m_prompter.answer(PromptAnswer::Ok);
    typeAndOpen(*dialog, GetParam().typed);
    ExpectInvalidFilePathBox(m_prompter);
    // A failed ASSERT inside the helper returns only from the helper, so the test has to look for
    // it and stop by itself.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QDir::currentPath(), root());
    EXPECT_EQ(name(*dialog)->text(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Typed, FileOpenDialogInvalid,
                         ::testing::Values(InvalidCase{"MissingDirectory", "nosuch/"},
                                           InvalidCase{"PatternInMissingDirectory", "nosuch/*.QL*"},
                                           InvalidCase{"PatternInAFile", "HOUSE.QLP/*.QL*"},
                                           // 4200 bytes in UTF-8, beyond the system's path limit
                                           InvalidCase{"LongerThanAPath", QString(2100, QChar(0xE9))}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct NameCase {
    const char* name;
    const char* typed;
    const char* defaultExt;
    const char* opened; // relative to the temporary directory; nullptr: not found, a beep

    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class FileOpenDialogNames : public FileOpenDialogTest, public ::testing::WithParamInterface<NameCase> {};

// A found file ends the dialog with result 1; a missing one beeps and leaves it open. The current
// directory stays put either way, even for art/inner.qlp, and "art/../Zoo.Ql" comes back with the
// ".." resolved.
TEST_P(FileOpenDialogNames, AnExistingFileOpensWithItsFullPath) {
    const NameCase& c = GetParam();
    const auto dialog = openDialog(c.defaultExt);
    typeAndOpen(*dialog, QString::fromUtf8(c.typed).replace(QStringLiteral("{root}"), root()));
    EXPECT_TRUE(m_prompter.questions().empty());
    EXPECT_EQ(QDir::currentPath(), root());
    if (c.opened == nullptr) {
        EXPECT_EQ(m_prompter.beeps(), 1);
        // result() is 0 for a cancelled dialog as well as an unfinished one, so visibility is what
        // shows that it is still open.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
    } else {
        EXPECT_EQ(m_prompter.beeps(), 0);
        EXPECT_EQ(dialog->result(), 1);
        EXPECT_EQ(dialog->resultPath(), root().toStdString() + '/' + c.opened);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FileOpenDialogNames,
    ::testing::Values(NameCase{"FullName", "HOUSE.QLP", ".QL*", "HOUSE.QLP"},
                      NameCase{"AbsolutePath", "{root}/tree.qlb", ".QL*", "tree.qlb"},
                      NameCase{"InSubdirectory", "art/inner.qlp", ".QL*", "art/inner.qlp"},
                      NameCase{"ThroughParent", "art/../Zoo.Ql", ".QL*", "Zoo.Ql"},
                      NameCase{"Utf8Name", "\xC3\xA9t\xC3\xA9.qlp", ".QL*", "\xC3\xA9t\xC3\xA9.qlp"},
                      // The wildcard extension the Open command passes can never complete a name.
                      NameCase{"NoExtensionBeeps", "HOUSE", ".QL*", nullptr},
                      NameCase{"NoExtensionWithARealDefault", "HOUSE", ".QLP", "HOUSE.QLP"},
                      // Names on disk are exact: only patterns ignore letter case.
                      NameCase{"OtherLetterCaseBeeps", "house.qlp", ".QL*", nullptr},
                      NameCase{"MissingBeeps", "roof.qlp", ".QL*", nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FileOpenDialogTest, SelectingAnEntryFillsTheEditAndDeleteFollowsFiles) {
    const auto dialog = openDialog();
    const struct {
        const char* entry;
        const char* edit;
        bool deletable;
    } cases[] = {{"HOUSE.QLP", "HOUSE.QLP", true},
                 {"[art]", "art/*.QL*", false},
                 {"tree.qlb", "tree.qlb", true},
                 {"[..]", "../*.QL*", false},
                 {"[/]", "/*.QL*", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        list(*dialog)->setCurrentRow(row(*dialog, c.entry));
        EXPECT_EQ(name(*dialog)->text(), c.edit);
        EXPECT_EQ(button(*dialog, "13")->isEnabled(), c.deletable);
    }
    EXPECT_EQ(QDir::currentPath(), root());
}

TEST_F(FileOpenDialogTest, DoubleClickEntersADirectoryAndOpensAFile) {
    const auto dialog = openDialog();
    QListWidget* entries = list(*dialog);
    emit entries->itemDoubleClicked(entries->item(row(*dialog, "[art]")));
    EXPECT_EQ(QDir::currentPath(), path("art"));
    EXPECT_EQ(name(*dialog)->text(), "*.QL*");
    EXPECT_EQ(ListTexts(*entries), kArtEntries);
    // Looked up by text again because entering art refilled the list.
    emit entries->itemDoubleClicked(entries->item(row(*dialog, "inner.qlp")));
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(dialog->resultPath(), path("art/inner.qlp").toStdString());
}

// One selection goes through both answers: after Cancel the file must still be on disk and Delete
// still enabled, since the second click relies on both.
TEST_F(FileOpenDialogTest, DeleteAsksWithTheFullPathAndRemovesOnlyOnOk) {
    const auto dialog = openDialog();
    list(*dialog)->setCurrentRow(row(*dialog, "tree.qlb"));
    m_prompter.answer(PromptAnswer::Cancel);
    button(*dialog, "13")->click();
    ASSERT_EQ(m_prompter.questions().size(), 1u);
    const auto& q = m_prompter.questions().front();
    EXPECT_EQ(q.caption, "Quillet");
    EXPECT_EQ(q.text, "Are you sure you want to delete " + path("tree.qlb").toStdString() + "?");
    EXPECT_EQ(q.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(q.icon, PromptIcon::Question);
    EXPECT_TRUE(QFileInfo::exists(path("tree.qlb")));

    m_prompter.answer(PromptAnswer::Ok);
    button(*dialog, "13")->click();
    EXPECT_FALSE(QFileInfo::exists(path("tree.qlb")));
    EXPECT_FALSE(ListTexts(*list(*dialog)).contains("tree.qlb"));
    EXPECT_EQ(name(*dialog)->text(), "*.QL*");
    EXPECT_FALSE(button(*dialog, "13")->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_prompter.beeps(), 0);
}

TEST_F(FileOpenDialogTest, AFailedDeleteBeeps) {
    // A file that no one may delete, not even the superuser.
    const QString undeletable = QStringLiteral("/proc/self/status");
    const auto dialog = openDialog();
    // Selecting a file enables Delete, but the text set next is what it tries to delete: the
    // button works from the edit, not from the selected row.
    list(*dialog)->setCurrentRow(row(*dialog, "HOUSE.QLP"));
    name(*dialog)->setText(undeletable);
    m_prompter.answer(PromptAnswer::Ok);
    button(*dialog, "13")->click();
    EXPECT_EQ(m_prompter.questions().size(), 1u);
    EXPECT_EQ(m_prompter.beeps(), 1);
    EXPECT_TRUE(QFileInfo::exists(undeletable));
}

// Names that are not UTF-8 (here Latin-1 bytes) are listed with a replacement character, and
// entered, deleted and opened as the bytes they are.
TEST_F(FileOpenDialogTest, NamesThatAreNotUtf8AreUsedAsTheirBytes) {
    const std::string rootBytes = root().toStdString();
    const std::string inside = rootBytes + "/d\xe9p";
    std::filesystem::create_directory(inside);
    for (const std::string& file : {rootBytes + "/caf\xe9.qlp", inside + "/gone\xe8.qlp"})
        ASSERT_TRUE(std::ofstream(file).good());
    struct RemoveAtEnd { // the temporary directory's own removal goes by text and would miss them
        std::string a, b;
        // Runs after the dialog is destroyed, being declared before it, and also when a later
        // ASSERT returns early. In that case the directory may still hold its file, hence
        // remove_all.
        ~RemoveAtEnd() {
            std::filesystem::remove_all(a);
            std::filesystem::remove(b);
        }
    } removeAtEnd{inside, rootBytes + "/caf\xe9.qlp"};
    const QString replacement(QChar(0xFFFD));

    const auto dialog = openDialog();
    QListWidget* entries = list(*dialog);
    // 0xE9 opens a three-byte UTF-8 sequence that p does not continue, so the one byte shows as
    // one U+FFFD. The row is checked first because -1 would send a null item with the signal.
    ASSERT_GE(row(*dialog, "[d" + replacement + "p]"), 0);
    emit entries->itemDoubleClicked(entries->item(row(*dialog, "[d" + replacement + "p]")));
    // std::filesystem keeps the raw bytes, while QDir::currentPath() would return text in which
    // 0xE9 is already lost.
    EXPECT_EQ(std::filesystem::current_path().string(), inside);

    // The shown text cannot be turned back into the name on disk, so the deletion succeeds only if
    // the dialog keeps the bytes behind the entry.
    entries->setCurrentRow(row(*dialog, "gone" + replacement + ".qlp"));
    m_prompter.answer(PromptAnswer::Ok);
    button(*dialog, "13")->click();
    EXPECT_FALSE(std::filesystem::exists(inside + "/gone\xe8.qlp"));
    EXPECT_EQ(m_prompter.beeps(), 0);

    emit entries->itemDoubleClicked(entries->item(row(*dialog, "[..]")));
    emit entries->itemDoubleClicked(entries->item(row(*dialog, "caf" + replacement + ".qlp")));
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(dialog->resultPath(), rootBytes + "/caf\xe9.qlp");
}

TEST_F(FileOpenDialogTest, RunsModallyAndReturnsThePathOrNothing) {
    // OpenFileDialog does not return until the dialog ends, so the input is scheduled first: the
    // zero timer fires inside the dialog's own event loop. The inner lambda copies the two
    // pointers, because drive has returned by then.
    const auto drive = [](const char* typed, const char* buttonId) {
        QTimer::singleShot(0, [typed, buttonId] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            name(*dialog)->setText(QString::fromUtf8(typed));
            button(*dialog, buttonId)->click();
        });
    };
    drive("HOUSE.QLP", "1");
    EXPECT_EQ(OpenFileDialog(nullptr, m_prompter, "*.QL*", ".QL*"), path("HOUSE.QLP").toStdString());
    drive("HOUSE.QLP", "2");
    EXPECT_EQ(OpenFileDialog(nullptr, m_prompter, "*.QL*", ".QL*"), std::nullopt);
}

} // namespace
} // namespace quillet::shell
