// The "Save File" dialog driven through its controls, on files in a temporary directory.
#include "shell/FileSaveDialog.h"

#include "shell/DialogTestSupport.h"
#include "shell/FileDialogs.h"
#include "shell/FileOpenDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace quillet::shell {
namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using testing::ControlById;

// Checks how a typed name becomes a file to save to, by filling the edit, clicking the accept
// button and reading saveResult() and the directory. A new name is completed with an extension,
// created as an empty file and returned in full; an existing file is returned only after an Ok to
// the overwrite question; an unusable name gets a message box and the dialog stays open. Answers
// must be queued in m_prompter before the click. The starting directory is the process's current
// one, which is how an earlier open dialog influences this one.
class FileSaveDialogTest : public testing::TemporaryDirectoryTest {
protected:
    void SetUp() override {
        TemporaryDirectoryTest::SetUp();
        makeDirectory(QStringLiteral("art"));
        // The dot in v1.2 must not count as the extension of a file below it. PLAN.QLP gets
        // contents so that a test can tell whether it was touched.
        makeDirectory(QStringLiteral("v1.2"));
        makeFile(QStringLiteral("PLAN.QLP"), "old drawing");
    }

    std::unique_ptr<FileSaveDialog> saveDialog() {
        auto dialog = std::make_unique<FileSaveDialog>(nullptr, m_prompter, "*.QLP", ".QLP");
        dialog->show();
        return dialog;
    }
    static QLineEdit* name(const QWidget& d) { return ControlById<QLineEdit>(d, "10"); }
    static void typeAndSave(const QWidget& d, const QString& text) {
        name(d)->setText(text);
        ControlById<QPushButton>(d, "1")->click();
    }
};

TEST_F(FileSaveDialogTest, StartsWithThePatternAndTheCurrentDirectory) {
    const auto dialog = saveDialog();
    EXPECT_EQ(name(*dialog)->text(), "*.QLP");
    EXPECT_EQ(ControlById<QLabel>(*dialog, "11")->text(), root());
    auto* save = ControlById<QPushButton>(*dialog, "1");
    EXPECT_TRUE(save->isDefault());
    name(*dialog)->clear();
    EXPECT_FALSE(save->isEnabled());
    name(*dialog)->setText("x");
    EXPECT_TRUE(save->isEnabled());
}

struct NewNameCase {
    const char* name;
    const char* typed; // "{root}" stands for the temporary directory
    const char* saved; // relative to the temporary directory

    friend void PrintTo(const NewNameCase& c, std::ostream* out) { *out << c.name; }
};

class FileSaveDialogNewNames : public FileSaveDialogTest,
                               public ::testing::WithParamInterface<NewNameCase> {};

TEST_P(FileSaveDialogNewNames, ANewNameIsCreatedEmptyAndReturnedInFull) {
    const NewNameCase& c = GetParam();
    const auto dialog = saveDialog();
    typeAndSave(*dialog, QString::fromUtf8(c.typed).replace(QStringLiteral("{root}"), root()));
    EXPECT_TRUE(m_prompter.questions().empty());
    // The result fields are read only once the dialog has accepted, so the test stops here
    // otherwise.
    ASSERT_EQ(dialog->result(), 1);
    EXPECT_EQ(dialog->saveResult().path, root().toStdString() + '/' + c.saved);
    EXPECT_FALSE(dialog->saveResult().overwrote);
    EXPECT_TRUE(dialog->saveResult().created); // for Save As to take away if nothing is saved
    EXPECT_EQ(contents(QString::fromUtf8(c.saved)), QByteArray());
    // Saving to a name such as art/sketch does not enter art.
    EXPECT_EQ(QDir::currentPath(), root());
}

// The added extension follows the letters of the name: "house" has no capital and gets ".qlp",
// while one capital is enough for ".QLP", as in "House". A name with an extension of its own is
// left alone. Only the last component counts, so "v1.2/plan" still becomes "v1.2/plan.qlp", and
// "art/../garden" is returned with the ".." resolved.
INSTANTIATE_TEST_SUITE_P(Typed, FileSaveDialogNewNames,
                         ::testing::Values(NewNameCase{"LowerCaseGetsLowerExtension", "house", "house.qlp"},
                                           NewNameCase{"UpperCaseGetsUpperExtension", "HOUSE", "HOUSE.QLP"},
                                           NewNameCase{"MixedCaseGetsUpperExtension", "House", "House.QLP"},
                                           NewNameCase{"OwnExtensionKept", "HOUSE.TXT", "HOUSE.TXT"},
                                           NewNameCase{"InSubdirectory", "art/sketch", "art/sketch.qlp"},
                                           NewNameCase{"DotOnlyInDirectory", "v1.2/plan", "v1.2/plan.qlp"},
                                           NewNameCase{"AbsolutePath", "{root}/art/Roof", "art/Roof.QLP"},
                                           NewNameCase{"ThroughParent", "art/../garden", "garden.qlp"},
                                           NewNameCase{"Utf8Name", "\xC3\xA9t\xC3\xA9",
                                                       "\xC3\xA9t\xC3\xA9.qlp"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The name is completed before the check for an existing file: "PLAN" becomes "PLAN.QLP", which is
// there, and the question shows that completed name without its directory. Cancel returns to the
// open dialog with nothing decided.
TEST_F(FileSaveDialogTest, AnExistingFileIsOverwrittenOnlyAfterOk) {
    const auto dialog = saveDialog();
    m_prompter.answer(PromptAnswer::Cancel);
    typeAndSave(*dialog, QStringLiteral("PLAN"));
    ASSERT_EQ(m_prompter.questions().size(), 1u);
    const auto& q = m_prompter.questions().front();
    EXPECT_EQ(q.caption, "Quillet");
    EXPECT_EQ(q.text, "Overwrite PLAN.QLP?");
    EXPECT_EQ(q.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(q.icon, PromptIcon::Question);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);

    m_prompter.answer(PromptAnswer::Ok);
    // Clicked again without retyping, so the edit must still lead to PLAN.QLP after the Cancel.
    // The question comes a second time because the first answer is not remembered.
    ControlById<QPushButton>(*dialog, "1")->click();
    EXPECT_EQ(m_prompter.questions().size(), 2u);
    ASSERT_EQ(dialog->result(), 1);
    EXPECT_EQ(dialog->saveResult().path, path("PLAN.QLP").toStdString());
    EXPECT_TRUE(dialog->saveResult().overwrote);
    EXPECT_FALSE(dialog->saveResult().created);
    // The dialog only names the file; writing it is the caller's.
    EXPECT_EQ(contents("PLAN.QLP"), "old drawing");
}

struct InvalidNameCase {
    const char* name;
    QString typed;

    friend void PrintTo(const InvalidNameCase& c, std::ostream* out) { *out << c.name; }
};

class FileSaveDialogInvalid : public FileSaveDialogTest,
                              public ::testing::WithParamInterface<InvalidNameCase> {};

// The listing taken before the click is compared with the one after it, so a file or directory
// created on the way to the error would show up.
TEST_P(FileSaveDialogInvalid, AnUnusableNameGetsInvalidFilePathAndCreatesNothing) {
    const auto dialog = saveDialog();
    const QStringList before = tree();
    m_prompter.answer(PromptAnswer::Ok);
    typeAndSave(*dialog, GetParam().typed);
    ExpectInvalidFilePathBox(m_prompter);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(QDir(path("art")).isEmpty());
}

// "v1.2" already has an extension, ".2", so it is not completed and names the existing directory
// itself. "PLAN.QLP/house" treats a file as a directory. The name of 300 letters is over the 255
// bytes that common Linux file systems allow for one component, though the whole path is short
// enough.
INSTANTIATE_TEST_SUITE_P(Typed, FileSaveDialogInvalid,
                         ::testing::Values(InvalidNameCase{"MissingDirectory", "nosuch/house"},
                                           InvalidNameCase{"PatternLeftInTheEdit", "*.QLP"},
                                           InvalidNameCase{"DirectoryOnly", "art/"},
                                           InvalidNameCase{"ExistingDirectory", "v1.2"},
                                           InvalidNameCase{"InsideAFile", "PLAN.QLP/house"},
                                           InvalidNameCase{"ComponentTooLong", QString(300, u'a')},
                                           // 4200 bytes in UTF-8, beyond the system's path limit
                                           InvalidNameCase{"LongerThanAPath", QString(2100, QChar(0xE9))}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Typing "art/" makes art the current directory, and cancelling the open dialog afterwards does
// not undo that. The save dialog has to be created after this block, since it takes its directory
// from there.
TEST_F(FileSaveDialogTest, OpensWhereTheOpenDialogLeftOff) {
    {
        FileOpenDialog open(nullptr, m_prompter, "*.QL*", ".QL*");
        ControlById<QLineEdit>(open, "10")->setText(QStringLiteral("art/"));
        ControlById<QPushButton>(open, "1")->click();
        ControlById<QPushButton>(open, "2")->click();
    }
    const auto dialog = saveDialog();
    EXPECT_EQ(ControlById<QLabel>(*dialog, "11")->text(), path("art"));
    typeAndSave(*dialog, QStringLiteral("sketch"));
    EXPECT_EQ(dialog->saveResult().path, path("art/sketch.qlp").toStdString());
}

// In a directory whose name is not UTF-8 (entered from the open dialog's listing), a typed name is
// made and returned under that directory's bytes.
TEST_F(FileSaveDialogTest, SavesIntoADirectoryWhoseNameIsNotUtf8) {
    const std::string inside = root().toStdString() + "/d\xe9p";
    std::filesystem::create_directory(inside);
    struct RemoveAtEnd { // the temporary directory's own removal goes by text and would miss it
        std::string path;
        // Also runs when an ASSERT below returns early, and after the save dialog is destroyed,
        // because removeAtEnd is declared before it.
        ~RemoveAtEnd() { std::filesystem::remove_all(path); }
    } removeAtEnd{inside};
    {
        FileOpenDialog open(nullptr, m_prompter, "*.QL*", ".QL*");
        auto* entries = ControlById<QListWidget>(open, "12");
        // The entry is found by its displayed text, where the byte 0xE9 appears as one U+FFFD.
        // Exactly one match is required before front() is used.
        const auto found = entries->findItems("[d" + QString(QChar(0xFFFD)) + "p]", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        emit entries->itemDoubleClicked(found.front());
        ControlById<QPushButton>(open, "2")->click();
    }
    const auto dialog = saveDialog();
    typeAndSave(*dialog, QStringLiteral("sketch"));
    ASSERT_EQ(dialog->result(), 1);
    EXPECT_EQ(dialog->saveResult().path, inside + "/sketch.qlp");
    EXPECT_TRUE(std::filesystem::is_regular_file(inside + "/sketch.qlp"));
}

TEST_F(FileSaveDialogTest, RunsModallyAndReturnsTheNameOrNothing) {
    // SaveFileDialog blocks until its dialog ends, so the typing and the click are queued
    // beforehand and run from the dialog's event loop, where activeModalWidget() finds it.
    const auto drive = [](const char* typed, const char* buttonId) {
        QTimer::singleShot(0, [typed, buttonId] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            name(*dialog)->setText(QString::fromUtf8(typed));
            ControlById<QPushButton>(*dialog, buttonId)->click();
        });
    };
    drive("house", "1");
    const std::optional<SaveDialogResult> saved = SaveFileDialog(nullptr, m_prompter, "*.QLP", ".QLP");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, path("house.qlp").toStdString());
    EXPECT_FALSE(saved->overwrote);
    // "other" would be a valid new name, so the cancel button alone accounts for the empty result
    // and for no file being made.
    drive("other", "2");
    EXPECT_FALSE(SaveFileDialog(nullptr, m_prompter, "*.QLP", ".QLP").has_value());
    EXPECT_FALSE(QFileInfo::exists(path("other.qlp")));
}

} // namespace
} // namespace quillet::shell
