#pragma once
// The application-wide values of a run: the shared style tables and their realiser, the
// prompter and dialogs, the screen resolution, the page size from the printer, what every view
// reads, the in-place text edit, and the counters of the file commands. One instance, made at start-up and
// handed to the frame.

#include "model/SharedStyles.h"
#include "platform/Prompter.h"
#include "platform/QtStyleRealiser.h"
#include "shell/DialogRunner.h"
#include "shell/ExportSettings.h"
#include "shell/InPlaceTextEdit.h"
#include "shell/PrinterChoice.h"
#include "view/ViewEnvironment.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quillet::shell {

class RecoveryCopies;

struct PageSize {
    int width = view::kDefaultPageWidth; // LogicalUnits; 8.5 × 11 inches without a printer
    int height = view::kDefaultPageHeight;
};

struct AppContext {
    AppContext(platform::Prompter& p, DialogRunner& d, int ppiX, int ppiY)
        : prompter(p), dialogs(d), shared(realiser, ppiY), screenPixelsPerInchX(ppiX),
          screenPixelsPerInchY(ppiY), environment(realiser, p) {
        environment.screenPixelsPerInchX = ppiX;
        environment.screenPixelsPerInchY = ppiY;
        environment.pageWidth = &page.width;
        environment.pageHeight = &page.height;
    }
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    platform::Prompter& prompter;
    DialogRunner& dialogs;
    platform::QtStyleRealiser realiser;
    model::SharedStyles shared;
    int screenPixelsPerInchX;
    int screenPixelsPerInchY;
    PageSize page;
    // What every drawing view reads: the resolution, the page, the realiser, the focused view.
    view::ViewEnvironment environment;
    // The in-place text edit; it outlives every window, which may close a box in its view.
    InPlaceTextEdit textEdit;
    bool printerAvailable = false;
    // The printer of the run, and the "Print Job Settings" dialog's copies for the rest of it.
    PrinterChoice printer;
    int printCopies = 1;
    // Set while a print draws its pages: the program's events are handled meanwhile, but no
    // command runs and no window closes, since the print works on the document and the printer.
    bool printing = false;
    int untitledCounter = 0;               // one counter for drawings and libraries
    bool nextChildMaximized = true;        // only the first document window of a run starts maximized
    int newFileKind = kNewDrawing;         // the New dialog's last choice, for the rest of the run
    int pasteSpecialMethod = kPasteNoLink; // the Paste Special dialog's last choice, for the run
    QPointer<QWidget> librarySearch;       // the one library search dialog while it is open
    QString lastLibrarySearch;             // the text of the last library search, for the run
    int lineEndingsRadio = 0;              // the Line Endings dialog's last choice, for the run
    ExportSettings exportSettings;         // the Export dialog's settings, for the run
    int exportDisplayDepth = 0;            // tests: the display depth a bitmap export takes; 0: the screen's
    RecoveryCopies* recovery = nullptr;    // the recovery copies of unsaved documents; none when null
};

} // namespace quillet::shell
