// The printer's page, the "Print Job Settings", "PrintCancel" and "Print Preview" dialogs.
#include "shell/PagePreviewDialog.h"
#include "shell/PrintCancelDialog.h"
#include "shell/PrintJobDialog.h"
#include "shell/PrinterProbe.h"

#include "shell/DialogTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quillet::shell {
namespace {

using testing::ControlById;

// Checks the pieces of printing apart from a real print run. The page arithmetic, the copies
// parser and the preview layout are called as plain functions with worked numbers; the dialogs are
// built and then driven through their controls, found by number, where "1" is OK and "2" is
// Cancel. What a dialog did is read back from variables the test lent it by reference or through
// callbacks, from its result code and from the beeps counted. Dialogs run modally are answered by
// a timer queued beforehand.
TEST(PrinterProbe, ThePageIsThePrintableAreaInLogicalUnits) {
    struct Case {
        int width, height, ppiX, ppiY;
        PageSize expected;
    } cases[] = {
        {2400, 3000, 300, 300, {11520, 14400}},
        {5100, 6600, 600, 600, {12240, 15840}},
        {599, 599, 600, 300, {1437, 2875}}, // truncating, each axis at its own resolution
        {40000, 40000, 72, 72, {32767, 32767}},
    };
    // Logical units are 1440 to the inch: 599 dots at 600 per inch give 1437.6, cut to 1437, while
    // at 300 they give 2875.2, cut to 2875. 40000 dots at 72 would be 800000, so the result is
    // held at 32767.
    for (const Case& c : cases) {
        const PageSize page = PageOfPrintableArea(c.width, c.height, c.ppiX, c.ppiY);
        EXPECT_EQ(page.width, c.expected.width) << c.width;
        EXPECT_EQ(page.height, c.expected.height) << c.height;
    }
    // Without a printer the probe reports failure but still overwrites the page, here with 8.5 by
    // 11 inches (12240 by 15840), so the caller has a usable size either way.
    PageSize page{1, 1};
    EXPECT_FALSE(ProbePrinter(page, nullptr));
    EXPECT_EQ(page.width, 12240);
    EXPECT_EQ(page.height, 15840);
}

TEST(PrintJobDialog, CopiesAreAnUnsignedDecimalNumber) {
    // -1 stands for text that is no number, which leaves 0 as a valid result. Spaces around the
    // digits are accepted but not between them, the top is 65535, and a digit outside ASCII is
    // refused even though Unicode counts it as one.
    const std::pair<const char*, int> cases[] = {{"3", 3},      {"0", 0},    {" 12 ", 12}, {"65535", 65535},
                                                 {"65536", -1}, {"", -1},    {"x", -1},    {"-1", -1},
                                                 {"2x", -1},    {"1 2", -1}, {"٣", -1}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseCopies(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(PrintJobDialog, OpensWithTheRunsValuesAndTakesTheNewOnesOnOk) {
    testing::ScriptedPrompter prompter;
    int copies = 2;
    bool draft = true;
    // The dialog keeps hold of copies and draft and writes to them on OK, so both must outlive it.
    PrintJobDialog dialog(nullptr, prompter, copies, draft);
    dialog.show();
    QApplication::processEvents();
    auto* edit = ControlById<QLineEdit>(dialog, "5002");
    auto* box = ControlById<QCheckBox>(dialog, "5003");
    EXPECT_EQ(ControlById<QLabel>(dialog, "5001")->text(), "");
    EXPECT_EQ(edit->text(), "2");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(box->isChecked());
    edit->setText("3");
    // The box opened checked because draft was true, so one click clears it.
    box->click();
    ControlById<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(copies, 3);
    EXPECT_FALSE(draft);
    EXPECT_EQ(prompter.beeps(), 0);
}

TEST(PrintJobDialog, ANonNumberBeepsAndTheDialogStaysOpen) {
    testing::ScriptedPrompter prompter;
    int copies = 1;
    bool draft = false;
    PrintJobDialog dialog(nullptr, prompter, copies, draft);
    dialog.show();
    ControlById<QLineEdit>(dialog, "5002")->setText("three");
    // The box is changed as well, to show that a bad number holds back both values: draft must not
    // be taken over while copies is refused.
    ControlById<QCheckBox>(dialog, "5003")->click();
    ControlById<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(prompter.beeps(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(draft);
}

TEST(PrintJobDialog, CancelChangesNothing) {
    testing::ScriptedPrompter prompter;
    int copies = 4;
    bool draft = false;
    // RunPrintJobDialog doesn't return until the dialog ends, so the answer has to be queued
    // first; the zero timer fires inside the dialog's own event loop, when it is the active modal
    // widget.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ControlById<QLineEdit>(*dialog, "5002")->setText("9");
        ControlById<QCheckBox>(*dialog, "5003")->click();
        ControlById<QPushButton>(*dialog, "2")->click();
    });
    EXPECT_FALSE(RunPrintJobDialog(nullptr, prompter, copies, draft));
    EXPECT_EQ(copies, 4);
    EXPECT_FALSE(draft);
}

TEST(PagePreviewDialog, ALetterPageInAnEightHundredByFiveHundredClientAtNinetySix) {
    // With 8 and 16 as the base units, both bx / 4 and by / 8 are 2. The height adds up as 2 above
    // the page box, 465 for the box, 2 between, 28 for the buttons and 2 below: 499.
    const PreviewGeometry g = LayOutPreview({800, 500}, 96, 96, 12240, 15840, {80, 28}, 8, 16);
    EXPECT_EQ(g.dialog, QSize(386, 499));
    // Cancel's right edge at w - bx / 4, its bottom at h - by / 8; Print... bx / 4 to its left.
    EXPECT_EQ(g.cancel, QRect(386 - 2 - 80, 499 - 2 - 28, 80, 28));
    EXPECT_EQ(g.print, QRect(g.cancel.left() - 2 - 80, g.cancel.top(), 80, 28));
    EXPECT_EQ(g.pageBox, QRect(2, 2, 386 - 4, 499 - 34));
}

TEST(PagePreviewDialog, ShowsThePageAtTheBoxsSizeAndEndsWithOneForPrint) {
    QSize asked;
    // The callback stands in for the page drawing: it notes the size it was asked for and returns
    // a plain blue image, which the pixel check below can recognise.
    PagePreviewDialog dialog(nullptr, {800, 500}, 96, 96, 12240, 15840, [&](QSize size) {
        asked = size;
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::blue);
        return page;
    });
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(386, 499));
    QWidget* box = ControlById<QWidget>(dialog, "4101");
    auto* print = ControlById<QPushButton>(dialog, "4102");
    auto* cancel = ControlById<QPushButton>(dialog, "2");
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The margin below Cancel
    // must equal the one above the page box: 499 - 2 = 497.
    EXPECT_EQ(cancel->geometry().bottom() + 1, 499 - ControlById<QWidget>(dialog, "4101")->y());
    EXPECT_EQ(print->geometry().top(), cancel->geometry().top());
    EXPECT_LT(print->geometry().right(), cancel->geometry().left());
    EXPECT_LT(box->geometry().bottom(), cancel->geometry().top());
    EXPECT_EQ(box->grab().toImage().pixel(box->width() / 2, box->height() / 2), QColor(Qt::blue).rgb());
    EXPECT_EQ(asked, box->size());
    print->click();
    EXPECT_EQ(dialog.result(), 1);
}

TEST(PrintCancelDialog, AnyCommandCancelsEnablesTheOwnerAndEndsTheDialog) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        QWidget owner;
        owner.show();
        owner.setEnabled(false);
        int beeps = 0;
        int cancels = 0;
        // The dialog is made with new and not deleted here because it deletes itself; the QPointer
        // turns null when that happens.
        QPointer<PrintCancelDialog> dialog = new PrintCancelDialog(
            &owner, [&] { ++beeps; }, [&] { ++cancels; });
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(dialog->windowTitle(), "Quillet");
        // The owner is disabled already, yet the dialog must accept input, as click() does nothing
        // on a disabled button.
        EXPECT_TRUE(dialog->isEnabled());
        // The window's own close does nothing.
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(cancels, 0);
        if (escape) {
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        } else {
            ControlById<QPushButton>(*dialog, "2")->click();
        }
        // No event loop is running in the test body, so the pending deletion is delivered by hand
        // before the QPointer is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_TRUE(dialog.isNull());
    }
}

} // namespace
} // namespace quillet::shell
