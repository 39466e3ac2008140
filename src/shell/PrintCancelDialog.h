#pragma once
// The modeless "PrintCancel" dialog shown while a drawing prints: the text "Cancel Printing" and
// a Cancel button. Its window has no close button; Escape is the Cancel button.

#include <QDialog>

#include <functional>

namespace quillet::shell {

// Controls by object name: "2" Cancel (default). Any command of the dialog (Cancel, Escape) beeps
// through beep, calls cancel, enables the owner again and destroys the dialog.
class PrintCancelDialog final : public QDialog {
public:
    PrintCancelDialog(QWidget* owner, std::function<void()> beep, std::function<void()> cancel);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void command();

    std::function<void()> m_beep;
    std::function<void()> m_cancel;
    bool m_done = false;
};

} // namespace quillet::shell
