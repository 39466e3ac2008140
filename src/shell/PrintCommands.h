#pragma once
// File > Print, Printer Setup and Print Preview.

namespace quillet::shell {

class DocumentWindow;
class FrameWindow;

// Prints the window's drawing (a library window: the symbol shown) on the printer of the run,
// after the "Print Job Settings" dialog: one job per copy, named "Quillet". While it prints, the
// frame is disabled and the "PrintCancel" dialog can stop it. Returns 0 when every copy was sent,
// 1 otherwise (no printer, the dialog cancelled, a job that failed, or cancelled printing); a job
// that cannot start beeps, nothing else is reported.
int PrintCommand(FrameWindow& frame, DocumentWindow& window);

// The desktop's printer dialog for the printer of the run (printer, paper, orientation, or a PDF
// file); what it sets holds for the rest of the run. The page is probed again afterwards and the
// drawing views follow a new page size.
void PrinterSetupCommand(FrameWindow& frame);

// The "Print Preview" dialog of the window's page; its Print... button prints.
void PreviewCommand(FrameWindow& frame, DocumentWindow& window);

} // namespace quillet::shell
