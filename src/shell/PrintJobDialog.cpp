/*
 * Asks for the number of copies and the draft setting, and writes both to the caller's variables
 * when OK is accepted. ParseCopies decides whether the typed text is usable; if it is not, the
 * dialog beeps and stays open with nothing written. Cancel leaves both variables as they were.
 */
#include "shell/PrintJobDialog.h"

#include "platform/Prompter.h"
#include "shell/CentreDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet::shell {

// Returns the number, or -1 for text that is not one. Surrounding spaces are dropped, so " 12 "
// gives 12, while an empty field, a sign or "70000" gives -1. Zero is accepted.
int ParseCopies(const QString& text) {
    const QString digits = text.trimmed();
    // Five digits make at most 99999, so the sum below cannot overflow an int. Leading zeros count
    // too: "000012" is refused.
    if (digits.isEmpty() || digits.size() > 5) {
        return -1;
    }
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return -1;
        }
        // For "12" the value goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= 65535 ? value : -1;
}

PrintJobDialog::PrintJobDialog(QWidget* owner, platform::Prompter& prompter, int& copies, bool& draft)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("Print Job Settings"));
    auto* top = new QLabel(this);
    top->setObjectName(QStringLiteral("5001"));
    auto* copiesEdit = new QLineEdit(QString::number(copies), this);
    copiesEdit->setObjectName(QStringLiteral("5002"));
    auto* copiesLabel = new QLabel(QStringLiteral("&Copies:"), this);
    copiesLabel->setBuddy(copiesEdit);
    auto* draftBox = new QCheckBox(QStringLiteral("&Draft Quality"), this);
    draftBox->setObjectName(QStringLiteral("5003"));
    draftBox->setChecked(draft);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);

    // The references are used long after the constructor returns, so the caller's variables and
    // the prompter must outlive the dialog. Parsing comes first so that copies and draft change
    // together or not at all.
    connect(ok, &QPushButton::clicked, this, [this, copiesEdit, draftBox, &prompter, &copies, &draft] {
        const int value = ParseCopies(copiesEdit->text());
        if (value < 0) {
            prompter.beep();
            return;
        }
        copies = value;
        draft = draftBox->isChecked();
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* fields = new QGridLayout;
    fields->addWidget(copiesLabel, 0, 0);
    fields->addWidget(copiesEdit, 0, 1);
    fields->addWidget(draftBox, 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* body = new QVBoxLayout;
    body->addWidget(top);
    body->addLayout(fields);
    body->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // With the old number selected and focused, typing replaces it straight away.
    copiesEdit->selectAll();
    copiesEdit->setFocus();
    adjustSize();
    CentreDialog(this);
}

bool RunPrintJobDialog(QWidget* owner, platform::Prompter& prompter, int& copies, bool& draft) {
    PrintJobDialog dialog(owner, prompter, copies, draft);
    return dialog.exec() == 1;
}

} // namespace quillet::shell
