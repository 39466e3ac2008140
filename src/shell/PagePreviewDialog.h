#pragma once
// The "Print Preview" dialog: the page scaled into the largest dialog with the page's proportions
// that fits the main window's client area, with a "Print..." and a "Cancel" button.

#include <QDialog>
#include <QSize>

#include <functional>

class QImage;

namespace quillet::shell {

struct PreviewGeometry {
    QSize dialog;  // the dialog's client size
    QRect cancel;  // the Cancel button
    QRect print;   // the Print... button
    QRect pageBox; // the page box
};

// The dialog's layout for a main window client of width × height pixels on a display of the given
// pixels per inch, a page of pageWidth × pageHeight LogicalUnits, buttons of buttonSize and the
// dialog base units (bx, by). The dialog is s × the page in inches, s the smaller of the two axes'
// scales in hundredths (32-bit products, truncating divisions).
PreviewGeometry LayOutPreview(QSize client, int ppiX, int ppiY, int pageWidth, int pageHeight,
                              QSize buttonSize, int bx, int by);

// Controls by object name: "4101" the page box, "4102" Print..., "2" Cancel. Ends with 1 for
// Print... and 0 for Cancel.
class PagePreviewDialog final : public QDialog {
public:
    // renderPage draws the page into a picture of the size asked for.
    PagePreviewDialog(QWidget* owner, QSize mainClient, int ppiX, int ppiY, int pageWidth, int pageHeight,
                      std::function<QImage(QSize)> renderPage);
};

} // namespace quillet::shell
