#include "shell/NewDialog.h"

#include "shell/CentreDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet::shell {

namespace {

constexpr int kDrawingId = 6001;
constexpr int kLibraryId = 6002;

// The last choice, for every New dialog of the run.
int g_newKind = kDrawingId;

} // namespace

NewDialog::NewDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("New File"));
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

    (g_newKind == kLibraryId ? library : drawing)->setChecked(true);
    // Connected after the initial check, so only the user's choice is remembered.
    connect(drawing, &QRadioButton::toggled, this, [](bool on) {
        if (on)
            g_newKind = kDrawingId;
    });
    connect(library, &QRadioButton::toggled, this, [](bool on) {
        if (on)
            g_newKind = kLibraryId;
    });
    connect(ok, &QPushButton::clicked, this, [this] { done(g_newKind); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    drawing->setFocus();
    adjustSize();
    CentreDialog(this);
}

int RunNewDialog(QWidget* owner) {
    NewDialog dialog(owner);
    return dialog.exec();
}

} // namespace quillet::shell
