#pragma once
// The prompter of real runs: Qt message boxes owned by the active window, or by the frame while
// no window is active, and centred on the frame as every dialog is.

#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

namespace quillet::shell {

class QtPrompter final : public platform::Prompter {
public:
    // The program's frame, once it exists; boxes asked before then are centred on the screen.
    void setFrame(QWidget* frame) { m_frame = frame; }

    platform::PromptAnswer ask(const std::string& caption, const std::string& text,
                               platform::PromptButtons buttons, platform::PromptIcon icon) override;
    void beep() override;

private:
    QPointer<QWidget> m_frame;
};

} // namespace quillet::shell
