#pragma once
// The "Paste Special" dialog: how a symbol on the clipboard is pasted. The choice is remembered
// for the rest of the run (in the run's context); it starts as "Symbol ( No Link )".

#include "shell/DialogRunner.h"

#include <QDialog>

namespace quillet::shell {

// Controls by object name: "1" OK (default), "2" Cancel, "5101", "5102", "5103" the methods in
// the group box "Method". Choosing a method remembers it in lastMethod at once, even if the
// dialog is then cancelled.
class PasteSpecialDialog final : public QDialog {
public:
    // lastMethod must outlive the dialog.
    PasteSpecialDialog(QWidget* owner, int& lastMethod);
};

// Runs the dialog modally: the chosen method's id, or 0 when cancelled.
int RunPasteSpecialDialog(QWidget* owner, int& lastMethod);

} // namespace quillet::shell
