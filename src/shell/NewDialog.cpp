/*
 * Builds the dialog that asks for a drawing or a library and reports the choice as its result
 * code. The caller's lastKind is the only state: it selects the button checked at the start,
 * follows each choice and supplies the result on OK.
 */
#include "shell/NewDialog.h"

#include "shell/CentreDialog.h"
#include "shell/DialogRunner.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet::shell {

NewDialog::NewDialog(QWidget* owner, int& lastKind) : QDialog(owner) {
    setWindowTitle(QStringLiteral("New File"));
    // Radio buttons with the same parent exclude each other by default in Qt, so checking one
    // clears the other without a button group.
    auto* drawing = new QRadioButton(QStringLiteral("Drawing"), this);
    auto* library = new QRadioButton(QStringLiteral("Library"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    drawing->setObjectName(QStringLiteral("6001"));
    library->setObjectName(QStringLiteral("6002"));
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);

    auto* kinds = new QVBoxLayout;
    kinds->addWidget(drawing);
    kinds->addWidget(library);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(kinds, 1);
    layout->addLayout(buttons);

    (lastKind == kNewLibrary ? library : drawing)->setChecked(true);
    // Connected after the initial check, so only the user's choice is remembered.
    connect(drawing, &QRadioButton::toggled, this, [&lastKind](bool on) {
        // Switching fires toggled on both buttons; the test ignores the one being cleared, which
        // would otherwise store its own kind.
        if (on)
            lastKind = kNewDrawing;
    });
    connect(library, &QRadioButton::toggled, this, [&lastKind](bool on) {
        if (on)
            lastKind = kNewLibrary;
    });
    // lastKind is captured by reference and read at the click, so the result is the latest choice,
    // not the opening one.
    connect(ok, &QPushButton::clicked, this, [this, &lastKind] { done(lastKind); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    drawing->setFocus();
    // Sized first, so that centring works with the final size.
    adjustSize();
    CentreDialog(this);
}

int RunNewDialog(QWidget* owner, int& lastKind) {
    NewDialog dialog(owner, lastKind);
    return dialog.exec();
}

} // namespace quillet::shell
