#pragma once
// The "Symbol Properties" dialog of a library symbol: its description and its read-only flag.

#include "shell/DialogRunner.h"

#include <QDialog>

namespace quillet::shell {

// Controls by object name: "7001" the description (a multi-line edit under "Description:", which
// has the focus), "7002" the "Read Only" check box, "1" OK (default), "2" Cancel.
class SymbolPropertiesDialog final : public QDialog {
public:
    SymbolPropertiesDialog(QWidget* owner, const SymbolProperties& properties);
    SymbolProperties properties() const;
};

// Runs the dialog modally: true on OK, with properties as the user left them.
bool RunSymbolPropertiesDialog(QWidget* owner, SymbolProperties& properties);

} // namespace quillet::shell
