/*
 * Shows a modeless window whose one job is to pass on a cancel request, once. The button and
 * Escape both arrive at command(), which runs the two callbacks, enables the parent again and
 * closes the window. m_done blocks a second run and is also what lets closeEvent accept.
 */
#include "shell/PrintCancelDialog.h"

#include "shell/CentreDialog.h"
#include "shell/Strings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet::shell {

PrintCancelDialog::PrintCancelDialog(QWidget* owner, std::function<void()> beep, std::function<void()> cancel)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_beep(std::move(beep)),
      m_cancel(std::move(cancel)) {
    setWindowTitle(QString::fromLatin1(strings::kFrameTitle));
    // Closing deletes the object, so it must be created with new, and its creator has to expect
    // the pointer to go stale.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* text = new QLabel(QStringLiteral("Cancel Printing"), this);
    text->setAlignment(Qt::AlignCenter);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("2"));
    cancelButton->setDefault(true);
    connect(cancelButton, &QPushButton::clicked, this, [this] { command(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    adjustSize();
    CentreDialog(this);
}

void PrintCancelDialog::command() {
    if (m_done) {
        return;
    }
    // Set before the callbacks, so that a command arriving during them does nothing, and before
    // close(), which closeEvent would otherwise refuse.
    m_done = true;
    m_beep();
    m_cancel();
    if (parentWidget()) {
        parentWidget()->setEnabled(true);
    }
    close();
}

// QDialog's own reject would hide the window without running the callbacks or enabling the parent.
void PrintCancelDialog::reject() {
    command();
}

// The window's own close (the desktop's close key) is greyed, as the dialog's Close item is; only
// the dialog's commands end it.
void PrintCancelDialog::closeEvent(QCloseEvent* event) {
    if (m_done) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace quillet::shell
