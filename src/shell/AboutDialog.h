#pragma once
// The about box: the program's name, what it is and its version, with an OK button.

#include <QDialog>

namespace quillet::shell {

// Controls by object name: "1" OK. Every way of closing it (OK, Escape, the window's close
// button) ends it with 1.
class AboutDialog final : public QDialog {
public:
    explicit AboutDialog(QWidget* owner);
    void reject() override;
};

// Runs the about box modally; always 1.
int RunAboutDialog(QWidget* owner);

} // namespace quillet::shell
