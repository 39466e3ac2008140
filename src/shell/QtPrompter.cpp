/*
 * Asks the user through a modal message box and turns the button pressed into a PromptAnswer. The
 * caller's icon and button set are mapped to Qt's, the box runs its own event loop until it is
 * closed, and its result is mapped back.
 */
#include "shell/QtPrompter.h"

#include "shell/CentreDialog.h"

#include <QApplication>
#include <QMessageBox>

namespace quillet::shell {

namespace {

// A message box settles its size only as it is shown, so it is centred then, before it is mapped.
class CentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // The base class goes first because it settles the size that the centring needs.
        QMessageBox::showEvent(event);
        CentreDialog(this);
    }
};

} // namespace

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

PromptAnswer QtPrompter::ask(const std::string& caption, const std::string& text, PromptButtons buttons,
                             PromptIcon icon) {
    QWidget* owner = QApplication::activeWindow();
    // m_frame is a QPointer, so it reads as null before setFrame and after the frame is destroyed;
    // the box then has no parent.
    CentredMessageBox box(owner ? owner : m_frame.data());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (icon) {
    case PromptIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec handles events until the box closes, so timers and other handlers can run before ask
    // returns.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    // Cancel, and any result other than the three above, is answered as Cancel.
    default:
        return PromptAnswer::Cancel;
    }
}

void QtPrompter::beep() {
    QApplication::beep();
}

} // namespace quillet::shell
