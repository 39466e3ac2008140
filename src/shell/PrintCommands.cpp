/*
 * Carries out the print, printer setup and preview commands on the printer held by the application
 * context. Printing passes the document to output::PrintCopies together with two local adapters:
 * PrinterDevice turns each job into one painter run, and CancelMonitor keeps events flowing and
 * reports whether the user cancelled. The cancel dialog and the monitor share one bool in
 * PrintCommand, which is how a click reaches the print loop. Preview ends in the same PrintCommand
 * when its Print... button is used.
 */
#include "shell/PrintCommands.h"

#include "output/PagePreview.h"
#include "output/PrintJob.h"
#include "shell/CentreDialog.h"
#include "shell/DocumentWindow.h"
#include "shell/FrameWindow.h"
#include "shell/PagePreviewDialog.h"
#include "shell/PrintCancelDialog.h"
#include "shell/PrintJobDialog.h"
#include "shell/PrinterChoice.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <optional>

namespace quillet::shell {

namespace {

// Each job is one run of a painter on the printer; the printer itself keeps its settings.
class PrinterDevice final : public output::PrintDevice {
public:
    explicit PrinterDevice(QPrinter& printer) : m_printer(printer) {}
    platform::Size pixelsPerInch() const override { return {m_printer.resolution(), m_printer.resolution()}; }
    QPainter* beginJob(std::string_view name) override {
        m_printer.setDocName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        // Copies are made as separate jobs, so the printer must not multiply them: with three
        // jobs, a count of 3 left in its settings would give nine copies.
        m_printer.setCopyCount(1);
        m_printer.setFullPage(false); // the page's top-left corner is the printable area's
        m_painter.emplace();
        // On failure the painter is dropped again, so an endJob that follows finds none and
        // returns false.
        if (!m_painter->begin(&m_printer)) {
            m_painter.reset();
            return nullptr;
        }
        return &*m_painter;
    }
    bool endJob(bool abandon) override {
        if (!m_painter) {
            return false;
        }
        // The abort has to come before the painter ends, since ending it would complete the job.
        // An abandoned job counts as ended properly whatever end() returns; otherwise the printer
        // must also be free of errors.
        if (abandon) {
            m_printer.abort();
        }
        const bool ended = m_painter->end();
        m_painter.reset();
        return abandon || (ended && m_printer.printerState() != QPrinter::Error);
    }

private:
    QPrinter& m_printer;
    std::optional<QPainter> m_painter;
};

// Handles the program's events before every object, so that the cancel dialog works.
class CancelMonitor final : public output::PrintMonitor {
public:
    CancelMonitor(platform::Prompter& prompter, const bool& cancelled)
        : m_prompter(prompter), m_cancelled(cancelled) {}
    bool cancelled() override {
        QApplication::processEvents();
        return m_cancelled;
    }
    void beep() override { m_prompter.beep(); }

private:
    platform::Prompter& m_prompter;
    // A reference, not a copy: the flag changes while cancelled() is processing events.
    const bool& m_cancelled;
};

} // namespace

int PrintCommand(FrameWindow& frame, DocumentWindow& window) {
    AppContext& app = frame.app();
    QPrinter* printer = app.printer.current();
    model::DrawingDocument* document = window.viewDocument();
    if (!printer || !document) {
        return 1;
    }
    // The settings dialog belongs to the view if there is one, otherwise to the window.
    QWidget* owner = window.view() ? static_cast<QWidget*>(window.view()) : &window;
    if (!RunPrintJobDialog(owner, app.prompter, app.printCopies, app.shared.draftQuality)) {
        return 1;
    }
    // The monitor processes events during the job, so an enabled frame could take further commands
    // in the middle of printing.
    frame.setEnabled(false);
    app.printing = true;
    // The dialog's callback sets this and the monitor reads it, both by reference, so it must
    // outlive the whole print run.
    bool cancelled = false;
    // Made after the frame is disabled, so that it is not disabled with it.
    QPointer<PrintCancelDialog> cancelDialog = new PrintCancelDialog(
        &frame, [&app] { app.prompter.beep(); }, [&cancelled] { cancelled = true; });
    cancelDialog->show();
    cancelDialog->activateWindow(); // so that its keys work where the desktop does not focus it

    PrinterDevice device(*printer);
    CancelMonitor monitor(app.prompter, cancelled);
    const bool printed = output::PrintCopies(*document, app.realiser, device, app.printCopies, monitor);
    app.printing = false;
    if (!cancelled) { // a cancelled dialog has enabled the frame and gone itself
        frame.setEnabled(true);
        // Deleted directly because close() would be ignored: closeEvent refuses until a command of
        // the dialog has run. The QPointer yields null if the dialog is already gone, and deleting
        // null does nothing.
        delete cancelDialog.data();
    }
    return printed ? 0 : 1;
}

void PrinterSetupCommand(FrameWindow& frame) {
    AppContext& app = frame.app();
    QPrinter* printer = app.printer.current();
    if (!printer) {
        return;
    }
    QPrintDialog dialog(printer, &frame);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog sets the printer up for later prints; it prints nothing itself.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        // The button box and its button are looked up inside Qt's own dialog, so either may be
        // absent; the text then stays as it is.
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    CentreDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted) {
        app.printer.keepCurrent();
    }
    // Runs after Cancel as well as after OK.
    frame.printerSettingsChanged();
}

void PreviewCommand(FrameWindow& frame, DocumentWindow& window) {
    AppContext& app = frame.app();
    model::DrawingDocument* document = window.viewDocument();
    if (!document) {
        return;
    }
    // Without a central widget the whole frame's size stands in for the client area.
    const QSize client = frame.centralWidget() ? frame.centralWidget()->size() : frame.size();
    // Taken once and captured by value, so the dialog's layout and the rendered picture use the
    // same page size.
    const int pageWidth = app.page.width;
    const int pageHeight = app.page.height;
    PagePreviewDialog dialog(&frame, client, app.screenPixelsPerInchX, app.screenPixelsPerInchY, pageWidth,
                             pageHeight, [&app, document, pageWidth, pageHeight](QSize size) {
                                 return output::RenderPagePreview(*document, app.realiser, size.width(),
                                                                  size.height(), pageWidth, pageHeight);
                             });
    // Only the result 1 prints. PrintCommand then makes its own checks and shows the job settings
    // first, so the user can still back out.
    if (dialog.exec() == 1) {
        PrintCommand(frame, window);
    }
}

} // namespace quillet::shell
