// File > Print from a real drawing window onto a printer that writes a PDF file: the job dialog,
// the frame disabled while the page is drawn, and the cancel dialog stopping the print.
#include "DrawingWindowTest.h"

#include "model/DrawObject.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "shell/PrintCancelDialog.h"
#include "shell/PrintCommands.h"

#include "shell/DialogTestSupport.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace quillet::shell {
namespace {

// Runs the print and printer setup commands on a real frame and drawing window, with a PDF file in
// a temporary folder as the printer's output. The commands block until they are done, so each test
// queues its answers on timers before the call, and these run inside the job dialog's loop or
// while the page is drawn. The order is job dialog, then the cancel dialog over a disabled frame,
// then the frame enabled again. PrintCommand gives 0 for a finished print and 1 for one cancelled
// at either stage.
class PrintWindowTest : public testing::DrawingWindowTest {
protected:
    QTemporaryDir dir;
    QString pdf;

    void SetUp() override {
        DrawingWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("page.pdf");
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // The printer is fully set up before it is handed over, since the move leaves the local
        // pointer empty.
        app.printer.choose(std::move(printer));
        frame->printerSettingsChanged();
    }
    // The rectangles all share one box; only their number matters, as a large count keeps the
    // drawing going long enough for a timer to step in.
    void AddSquares(int count) {
        for (int i = 0; i < count; ++i) {
            model::DrawObject& o = *model::CreateObject(doc(), model::ObjectType::Rectangle);
            o.as<model::BoxGeometry>().box = {1440, 1440, 2880, 2880};
        }
    }
    // Answers the job dialog with the copies given once it is open.
    static void AnswerJobDialog(const char* copies) {
        // Must be queued before PrintCommand is called. The lambda keeps only the pointer, so the
        // text has to live until the timer fires, as a string literal does.
        QTimer::singleShot(0, [copies] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            testing::ControlById<QLineEdit>(*dialog, "5002")->setText(copies);
            testing::ControlById<QPushButton>(*dialog, "1")->click();
        });
    }
};

TEST_F(PrintWindowTest, PrintsThePageAndGivesTheFrameBack) {
    EXPECT_TRUE(app.printerAvailable);
    frame->updateMenuState();
    EXPECT_TRUE(frame->action(CommandId::Print)->isEnabled());
    AddSquares(1);
    AnswerJobDialog("2");
    EXPECT_EQ(PrintCommand(*frame, *window), 0);
    EXPECT_EQ(app.printCopies, 2);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(frame->findChildren<PrintCancelDialog*>().isEmpty());
    EXPECT_EQ(prompter.beeps(), 0);
}

TEST_F(PrintWindowTest, TheCancelDialogStopsThePrintWhileTheFrameIsDisabled) {
    AddSquares(20000);
    AnswerJobDialog("3");
    // Starts as true so that the check after the print fails if the poll never caught the cancel
    // dialog.
    bool frameWasEnabled = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto shown = frame->findChildren<PrintCancelDialog*>();
        // The zero timer also fires while the job dialog is open; those rounds find no visible
        // cancel dialog and leave the poll running.
        if (!shown.isEmpty() && shown.front()->isVisible()) {
            frameWasEnabled = frame->isEnabled();
            EXPECT_TRUE(shown.front()->isEnabled());
            testing::ControlById<QPushButton>(*shown.front(), "2")->click();
            poll.stop();
        }
    });
    poll.start(0);
    EXPECT_EQ(PrintCommand(*frame, *window), 1);
    EXPECT_FALSE(poll.isActive()); // the dialog was there to click
    EXPECT_FALSE(frameWasEnabled);
    EXPECT_TRUE(frame->isEnabled());
    // A cancelled dialog goes by deferred deletion, which has to be delivered before looking for
    // leftovers.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->findChildren<PrintCancelDialog*>().isEmpty());
    EXPECT_EQ(prompter.beeps(), 1); // the cancel dialog's
}

TEST_F(PrintWindowTest, NothingClosesTheWindowsOrRunsACommandWhileThePageIsDrawn) {
    AddSquares(20000);
    AnswerJobDialog("1");
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto shown = frame->findChildren<PrintCancelDialog*>();
        if (shown.isEmpty() || !shown.front()->isVisible()) {
            return;
        }
        // Stopped before anything else, so that events handled during the calls below can't start
        // a second round; tries is expected to be exactly 1.
        poll.stop();
        ++tries;
        // close() returns false when the window refuses. The refusal comes without a question to
        // the user, which the empty list at the end confirms.
        EXPECT_FALSE(window->close());
        EXPECT_FALSE(frame->close());
        frame->dispatchCommand(CommandId::New);
        EXPECT_EQ(frame->documentWindows().size(), 1u);
        // The print is cancelled once the attempts are over, so the test needn't wait for 20000
        // objects.
        testing::ControlById<QPushButton>(*shown.front(), "2")->click();
    });
    poll.start(0);
    EXPECT_EQ(PrintCommand(*frame, *window), 1);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(prompter.beeps(), 2); // the refused command's and the cancel dialog's
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(PrintWindowTest, ACancelledJobDialogPrintsNothing) {
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        testing::ControlById<QPushButton>(*dialog, "2")->click();
    });
    EXPECT_EQ(PrintCommand(*frame, *window), 1);
    // Cancelled at the job dialog, the command never gets as far as creating the output file.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintWindowTest, PrinterSetupKeepsWhatTheDialogSetAndProbesThePageAgain) {
    // The page has to start upright, or the wider-than-high check at the end would prove nothing
    // about a new probe.
    ASSERT_LT(app.page.width, app.page.height);
    QPrinter* printer = app.printer.current();
    ASSERT_NE(printer, nullptr);
    printer->setPageOrientation(QPageLayout::Landscape); // as the dialog's choice will have it
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->accept();
    });
    PrinterSetupCommand(*frame);
    EXPECT_TRUE(shown);
    // Setup changes the chosen printer in place: the same object stays current, and its landscape
    // setting reaches app.page only through the new probe.
    EXPECT_EQ(app.printer.current(), printer);
    EXPECT_GT(app.page.width, app.page.height);
    EXPECT_TRUE(app.printerAvailable);
}

} // namespace
} // namespace quillet::shell
