/*
 * Builds the search dialog, whose Find button writes the edit's text into the caller's string and
 * then passes that string to the caller's function, as often as it is pressed.
 */
#include "shell/LibrarySearchDialog.h"

#include "shell/CentreDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet::shell {

LibrarySearchDialog::LibrarySearchDialog(QWidget* owner, QString& lastText,
                                         std::function<void(const QString&)> find)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("LibrarySearch"));
    setWindowTitle(QStringLiteral("Search"));
    // Closing deletes the dialog, so it must be created with new and the opener must drop its
    // pointer when it ends.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* label = new QLabel(QStringLiteral("&Search For:"), this);
    auto* edit = new QLineEdit(lastText.left(kMaxSearchTextLength), this);
    edit->setObjectName(QStringLiteral("8001"));
    edit->setMaxLength(kMaxSearchTextLength);
    label->setBuddy(edit);
    auto* findButton = new QPushButton(QStringLiteral("&Find..."), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    findButton->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    findButton->setDefault(true);
    // lastText is captured by reference and the edit by pointer; the edit is a child of the dialog
    // and lasts as long as the button.
    connect(findButton, &QPushButton::clicked, this, [edit, &lastText, find = std::move(find)] {
        lastText = edit->text();
        find(lastText);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QVBoxLayout;
    fields->addWidget(label);
    fields->addWidget(edit);
    fields->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findButton);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    edit->setFocus();
    // With the old text selected, typing replaces it.
    edit->selectAll();
    // The size is settled first, since centring depends on it.
    adjustSize();
    CentreDialog(this);
}

} // namespace quillet::shell
