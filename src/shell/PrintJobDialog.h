#pragma once
// The "Print Job Settings" dialog: how many copies the next print makes and whether fonts are made
// in draft quality. Both values hold for the rest of the run.

#include <QDialog>

namespace quillet::platform {
class Prompter;
}

namespace quillet::shell {

// Controls by object name: "5001" the text at the top (empty), "5002" the Copies edit, which has
// the focus, "5003" the Draft Quality check box, "1" OK (default), "2" Cancel. OK with copies that
// are not an unsigned decimal number (at most 65535) beeps and the dialog stays open; otherwise
// copies and draft take the dialog's values and it ends with 1. Cancel ends with 0 and changes
// nothing.
class PrintJobDialog final : public QDialog {
public:
    // copies and draft must outlive the dialog.
    PrintJobDialog(QWidget* owner, platform::Prompter& prompter, int& copies, bool& draft);
};

// Runs the dialog modally; true when it ended with OK.
bool RunPrintJobDialog(QWidget* owner, platform::Prompter& prompter, int& copies, bool& draft);

// The copies of an edit's text: an unsigned decimal number of at most 65535, with spaces around
// it allowed; -1 for anything else.
int ParseCopies(const QString& text);

} // namespace quillet::shell
