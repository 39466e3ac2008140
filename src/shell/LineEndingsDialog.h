#pragma once
// The "Line Endings" dialog: nine radio buttons, one per line-ending code, each beside its sample.
// Controls by object name: "8110" to "8118" the radio buttons, "8099" to "8108" the samples (a
// click on one does nothing), "1" OK (default), "2" Cancel. The radio button of the start code
// is checked and remembered; a code outside 0 to 8 checks the one remembered from the last time
// (in lastRadio, which keeps each choice for the rest of the run).

#include <QDialog>

namespace quillet::shell {

class LineEndingsDialog final : public QDialog {
public:
    // lastRadio must outlive the dialog; 0 when none was ever chosen.
    LineEndingsDialog(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch);
};

// Runs the dialog modally: the id of the radio button chosen, or 0 for Cancel (and for OK with
// none checked).
int RunLineEndingsDialog(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch);

} // namespace quillet::shell
