// The "Export" dialog driven through its controls, on files in a temporary directory.
#include "shell/ExportDialog.h"

#include "shell/DialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace quillet::shell {
namespace {

using platform::PromptAnswer;
using testing::ControlById;

// Opens the export dialog on a shared settings object, works its controls by their numeric ids and
// checks what it leaves in the settings and on disk. Each test calls open(), picks a format, fills
// in sizes and a name, and presses OK; the dialog's result is then the id of the chosen format's
// radio button. The base class makes a temporary directory current, so relative names resolve
// there, and supplies the prompter that answers the dialog's questions. Settings outlive the
// dialogs, which lets a later open() show what an earlier one stored.
class ExportDialogTest : public testing::TemporaryDirectoryTest {
protected:
    ExportSettings settings;

    std::unique_ptr<ExportDialog> open() {
        // The last argument plays the screen's size, which the full-screen box copies into the
        // width and height.
        auto dialog = std::make_unique<ExportDialog>(nullptr, m_prompter, settings, QSize(640, 480));
        // Shown without a modal loop, so control returns at once and the test can press the
        // buttons itself.
        dialog->show();
        return dialog;
    }
    template <typename Control> static Control* control(const QWidget& d, const char* id) {
        return ControlById<Control>(d, id);
    }
    static QLineEdit* name(const QWidget& d) { return control<QLineEdit>(d, "10"); }
    static QPushButton* ok(const QWidget& d) { return control<QPushButton>(d, "1"); }
    static void choose(const QWidget& d, const char* format) { control<QRadioButton>(d, format)->click(); }
    static void sizes(const QWidget& d, const char* width, const char* height) {
        control<QLineEdit>(d, "16")->setText(QString::fromLatin1(width));
        control<QLineEdit>(d, "17")->setText(QString::fromLatin1(height));
    }
    static void typeAndOk(const QWidget& d, const QString& text) {
        name(d)->setText(text);
        // click() does nothing on a disabled button, so a bitmap needs non-zero sizes before this
        // is called.
        ok(d)->click();
    }
};

TEST_F(ExportDialogTest, StartsWithTheSettingsAndTheFormatsPattern) {
    const auto d = open();
    EXPECT_EQ(d->windowTitle(), "Export");
    EXPECT_EQ(name(*d)->text(), "*.BMP");
    EXPECT_EQ(control<QLabel>(*d, "11")->text(), root());
    EXPECT_TRUE(control<QRadioButton>(*d, "15")->isChecked());
    // 22 is the counterpart of 21, which exports the current selection only.
    EXPECT_TRUE(control<QRadioButton>(*d, "22")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*d, "18")->isChecked());
    EXPECT_EQ(control<QLineEdit>(*d, "16")->text(), "0");
    // A bitmap of 0 × 0 pixels cannot be made.
    EXPECT_FALSE(ok(*d)->isEnabled());
    EXPECT_TRUE(ok(*d)->isDefault());
}

TEST_F(ExportDialogTest, TheFormatSetsThePatternAndWhatIsEnabled) {
    const auto d = open();
    // Width and height with two more controls that are enabled and disabled along with them.
    const char* sizeControls[] = {"16", "17", "19", "20"};
    struct Case {
        const char* format;
        const char* pattern;
        bool bitmap;
    } cases[] = {
        {"14", "*.WMF", false}, {"23", "*.svg", false}, {"24", "*.pdf", false}, {"15", "*.BMP", true}};
    // The bitmap case comes last on purpose: the checks after the loop need that format still
    // chosen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        choose(*d, c.format);
        EXPECT_EQ(name(*d)->text(), c.pattern);
        EXPECT_EQ(control<QCheckBox>(*d, "18")->isEnabled(), c.bitmap);
        for (const char* id : sizeControls) {
            EXPECT_EQ(control<QWidget>(*d, id)->isEnabled(), c.bitmap) << id;
        }
        // The bitmap's size of 0 holds back only a bitmap.
        EXPECT_EQ(ok(*d)->isEnabled(), !c.bitmap);
    }
    sizes(*d, "10", "20");
    EXPECT_TRUE(ok(*d)->isEnabled());
    // With valid sizes in place, an empty name alone must disable OK.
    name(*d)->clear();
    EXPECT_FALSE(ok(*d)->isEnabled());
    // A name is put back so that the empty height is the only thing left to hold OK back.
    name(*d)->setText("x");
    control<QLineEdit>(*d, "17")->setText("");
    EXPECT_FALSE(ok(*d)->isEnabled());
}

TEST_F(ExportDialogTest, FullScreenTakesTheScreensSize) {
    const auto d = open();
    auto* full = control<QCheckBox>(*d, "18");
    full->click();
    EXPECT_EQ(control<QLineEdit>(*d, "16")->text(), "640");
    EXPECT_EQ(control<QLineEdit>(*d, "17")->text(), "480");
    EXPECT_FALSE(control<QWidget>(*d, "16")->isEnabled());
    EXPECT_FALSE(control<QWidget>(*d, "20")->isEnabled());
    EXPECT_TRUE(ok(*d)->isEnabled());
    full->click();
    EXPECT_TRUE(control<QWidget>(*d, "16")->isEnabled());
    // Unticking frees the boxes but keeps the screen's numbers; the earlier 0 does not return.
    EXPECT_EQ(control<QLineEdit>(*d, "16")->text(), "640");
}

// The id of the format's button, the name as typed, and the file expected relative to the root.
struct NameCase {
    const char* format;
    const char* typed;
    const char* file;
};

TEST_F(ExportDialogTest, ANameWithoutADotGetsTheFormatsExtensionInTheCurrentDirectory) {
    // art must exist beforehand, since a name in a missing directory is refused.
    makeDirectory(QStringLiteral("art"));
    // An extension is added only when the name has no dot, so "house." and "pic.png" stay as typed
    // even though the latter does not match its format. An all-capitals name gets a capital
    // extension: HOUSE gives HOUSE.BMP, while House gives House.svg.
    const NameCase cases[] = {
        {"15", "house", "house.bmp"},       {"15", "HOUSE", "HOUSE.BMP"}, {"15", "house.", "house."},
        {"15", "art/plan", "art/plan.bmp"}, {"14", "house", "house.wmf"}, {"14", "pic.png", "pic.png"},
        {"23", "House", "House.svg"},       {"24", "house", "house.pdf"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto d = open();
        choose(*d, c.format);
        // Only the bitmap cases need these; the other formats ignore them for enabling OK.
        sizes(*d, "32", "16");
        typeAndOk(*d, QString::fromLatin1(c.typed));
        EXPECT_EQ(d->result(), QString::fromLatin1(c.format).toInt());
        EXPECT_EQ(QString::fromStdString(settings.fileName), path(QString::fromLatin1(c.file)));
        // Tells the caller that the file is the dialog's own empty one, not a file the user
        // already had.
        EXPECT_TRUE(settings.created);
        EXPECT_EQ(contents(QString::fromLatin1(c.file)), QByteArray()) << "made empty";
    }
    EXPECT_TRUE(m_prompter.questions().empty());
}

TEST_F(ExportDialogTest, AnExistingFileIsOverwrittenOnlyWhenTheUserAgrees) {
    makeFile(QStringLiteral("old.bmp"), "picture");
    const auto d = open();
    sizes(*d, "32", "16");
    m_prompter.answer(PromptAnswer::Cancel);
    typeAndOk(*d, QStringLiteral("old"));
    ASSERT_EQ(m_prompter.questions().size(), 1u);
    // The question names the completed file, so the extension is added before the check for an
    // existing one.
    EXPECT_EQ(m_prompter.questions()[0].text, "Overwrite old.bmp?");
    EXPECT_EQ(m_prompter.questions()[0].buttons, platform::PromptButtons::OkCancel);
    EXPECT_TRUE(d->isVisible()) << "Cancel keeps the dialog open";
    EXPECT_EQ(name(*d)->text(), "old");
    // Cancel must leave no name behind in the settings.
    EXPECT_TRUE(settings.fileName.empty());

    m_prompter.answer(PromptAnswer::Ok);
    // The typed name is still there, so pressing OK again asks the same question and uses the
    // second answer.
    ok(*d)->click();
    EXPECT_EQ(d->result(), kExportBitmap);
    EXPECT_EQ(QString::fromStdString(settings.fileName), path(QStringLiteral("old.bmp")));
    EXPECT_FALSE(settings.created);
    EXPECT_EQ(contents(QStringLiteral("old.bmp")), "picture") << "the writer replaces it, not the dialog";
}

TEST_F(ExportDialogTest, ANameThatCannotBeAFileIsRefused) {
    const auto d = open();
    choose(*d, "14");
    // A missing directory, the untouched pattern, and a directory with no file name.
    for (const char* typed : {"no/such/dir/x", "*.WMF", "art/"}) {
        SCOPED_TRACE(typed);
        // Assigned in place because the open dialog was given this very object. A fresh one per
        // round makes the count of one question hold each time.
        m_prompter = testing::ScriptedPrompter();
        m_prompter.answer(PromptAnswer::Ok);
        typeAndOk(*d, QString::fromLatin1(typed));
        testing::ExpectInvalidFilePathBox(m_prompter);
        EXPECT_TRUE(d->isVisible());
    }
    // A refused name must not leave an empty file either.
    EXPECT_TRUE(tree().isEmpty());
}

TEST_F(ExportDialogTest, TheSettingsAreKeptForTheNextExport) {
    {
        const auto d = open();
        choose(*d, "14");
        d->reject(); // the format chosen stays even so
    }
    EXPECT_EQ(settings.format, kExportMetafile);
    {
        const auto d = open();
        EXPECT_TRUE(control<QRadioButton>(*d, "14")->isChecked());
        choose(*d, "15");
        control<QRadioButton>(*d, "21")->click();
        // Fills in 640 × 480 in place of the zeros, which is what enables OK for the bitmap.
        control<QCheckBox>(*d, "18")->click();
        typeAndOk(*d, QStringLiteral("kept"));
        ASSERT_EQ(d->result(), kExportBitmap);
    }
    EXPECT_TRUE(settings.currentSelection);
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.height, 480);
    const auto d = open();
    EXPECT_TRUE(control<QRadioButton>(*d, "21")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*d, "18")->isChecked());
    EXPECT_EQ(control<QLineEdit>(*d, "17")->text(), "480");
    // The restored full-screen tick must also lock the size boxes, not just appear ticked.
    EXPECT_FALSE(control<QWidget>(*d, "17")->isEnabled());
    EXPECT_TRUE(ok(*d)->isEnabled());
}

} // namespace
} // namespace quillet::shell
