#pragma once
// The prompter of real runs: Qt message boxes owned by the active window.

#include "platform/Prompter.h"

namespace quillet::shell {

class QtPrompter final : public platform::Prompter {
public:
    platform::PromptAnswer ask(const std::string& caption, const std::string& text,
                               platform::PromptButtons buttons, platform::PromptIcon icon) override;
    void beep() override;
};

} // namespace quillet::shell
