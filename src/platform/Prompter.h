#pragma once
// Message boxes and beeps go through one prompter, so that real runs show dialogs and tests answer
// them from a script.

#include <string>

namespace quillet::platform {

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { Exclamation, Stop, Question, Information };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a modal message box owned by the active window, centred on the program's frame, and
    // returns the button chosen.
    virtual PromptAnswer ask(const std::string& caption, const std::string& text, PromptButtons buttons,
                             PromptIcon icon) = 0;
    virtual void beep() = 0;
};

} // namespace quillet::platform
