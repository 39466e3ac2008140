#pragma once
// The "New File" dialog: a new drawing or a new library. The choice is remembered for the rest
// of the run (in the run's context), so the dialog opens with the kind chosen last ("Drawing" the
// first time).

#include <QDialog>

namespace quillet::shell {

// Controls by object name: "1" OK (default), "2" Cancel, "6001" Drawing, "6002" Library. Choosing
// a kind remembers it in lastKind at once, even if the dialog is then cancelled. The dialog ends
// with the chosen button's id on OK and with 0 on Cancel.
class NewDialog final : public QDialog {
public:
    // lastKind (kNewDrawing or kNewLibrary) is the choice the dialog opens with; it must outlive
    // the dialog.
    NewDialog(QWidget* owner, int& lastKind);
};

// Runs the dialog modally: 6001 for a drawing, 6002 for a library, 0 when cancelled.
int RunNewDialog(QWidget* owner, int& lastKind);

} // namespace quillet::shell
