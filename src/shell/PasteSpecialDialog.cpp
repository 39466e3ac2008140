/*
 * Builds a modal choice between three paste methods, where one number serves as the radio button's
 * object name, the remembered value and the dialog's result. Toggling a button writes its id
 * through the caller's reference at once, while OK turns the checked button's name back into a
 * number and ends with it. Cancel ends with 0 and does not restore the remembered id.
 */
#include "shell/PasteSpecialDialog.h"

#include "shell/CentreDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillet::shell {

PasteSpecialDialog::PasteSpecialDialog(QWidget* owner, int& lastMethod) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Paste Special"));
    auto* group = new QGroupBox(QStringLiteral("Method"), this);
    auto* methods = new QVBoxLayout(group);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);

    const struct {
        int id;
        const char* text;
    } choices[] = {{kPasteNoLink, "Symbol ( No Link )"},
                   {kPasteLinked, "Symbol ( Linked )"},
                   {kPasteSeparate, "Separate Objects"}};
    QRadioButton* remembered = nullptr;
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(QString::fromLatin1(choice.text), group);
        button->setObjectName(QString::number(choice.id));
        methods->addWidget(button);
        // The first button is taken as a fallback and replaced by a later match, so remembered is
        // set after the first pass. With kPasteSeparate remembered it points at "Symbol ( No Link
        // )" first and at the third button in the end; an id matching none leaves the first.
        if (choice.id == lastMethod || !remembered) {
            remembered = button;
        }
    }
    remembered->setChecked(true);
    // Connected after the initial check, so only the user's choice is remembered.
    for (const auto& choice : choices) {
        auto* button = findChild<QRadioButton*>(QString::number(choice.id));
        const int id = choice.id;
        // The button losing its check also emits toggled, with on false, hence the test. The id is
        // copied because the loop variable is gone when the signal arrives.
        connect(button, &QRadioButton::toggled, this, [&lastMethod, id](bool on) {
            if (on) {
                lastMethod = id;
            }
        });
    }
    connect(ok, &QPushButton::clicked, this, [this] {
        for (const QRadioButton* button : findChildren<QRadioButton*>()) {
            if (button->isChecked()) {
                done(button->objectName().toInt());
            }
        }
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    remembered->setFocus();
    adjustSize();
    CentreDialog(this);
}

int RunPasteSpecialDialog(QWidget* owner, int& lastMethod) {
    PasteSpecialDialog dialog(owner, lastMethod);
    return dialog.exec();
}

} // namespace quillet::shell
