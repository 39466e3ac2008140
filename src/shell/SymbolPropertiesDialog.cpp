/*
 * Builds a dialog with a description edit and a read-only box, filled from the given properties,
 * and reads the controls back on request. The run function copies the result to the caller only
 * after OK.
 */
#include "shell/SymbolPropertiesDialog.h"

#include "shell/CentreDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet::shell {

SymbolPropertiesDialog::SymbolPropertiesDialog(QWidget* owner, const SymbolProperties& properties)
    : QDialog(owner) {
    setObjectName(QStringLiteral("Properties"));
    setWindowTitle(QStringLiteral("Symbol Properties"));
    auto* label = new QLabel(QStringLiteral("&Description:"), this);
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(QStringLiteral("7001"));
    edit->setPlainText(properties.description);
    // Tab moves on to the next control instead of entering a tab character, so the keyboard can
    // leave the edit.
    edit->setTabChangesFocus(true);
    // Makes the label's Alt+D shortcut put the focus in the edit.
    label->setBuddy(edit);
    auto* readOnly = new QCheckBox(QStringLiteral("&Read Only"), this);
    readOnly->setObjectName(QStringLiteral("7002"));
    readOnly->setChecked(properties.readOnly);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    // While the edit has the focus it takes Return as a line break, so the default button answers
    // Return only from elsewhere.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addWidget(label);
    fields->addWidget(edit, 1);
    fields->addWidget(readOnly);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    resize(380, 200);
    edit->setFocus();
    // Comes after resize, so that it works with the size set above.
    CentreDialog(this);
}

// The names must stay those given in the constructor, since the results of findChild are used
// without a null test.
SymbolProperties SymbolPropertiesDialog::properties() const {
    SymbolProperties p;
    p.description = findChild<QPlainTextEdit*>(QStringLiteral("7001"))->toPlainText();
    p.readOnly = findChild<QCheckBox*>(QStringLiteral("7002"))->isChecked();
    return p;
}

// Cancel, Escape or closing the window leaves the caller's properties untouched.
bool RunSymbolPropertiesDialog(QWidget* owner, SymbolProperties& properties) {
    SymbolPropertiesDialog dialog(owner, properties);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    properties = dialog.properties();
    return true;
}

} // namespace quillet::shell
