#include "shell/FileDialogPrompts.h"

#include "platform/Prompter.h"

#include <string>

namespace quillet::shell {

namespace {

const std::string kCaption = "Quillet";

bool AskOkCancel(platform::Prompter& prompter, const std::string& text) {
    return prompter.ask(kCaption, text, platform::PromptButtons::OkCancel, platform::PromptIcon::Question) ==
           platform::PromptAnswer::Ok;
}

} // namespace

void InvalidFilePathBox(platform::Prompter& prompter) {
    prompter.ask(kCaption, "Invalid File Path", platform::PromptButtons::Ok,
                 platform::PromptIcon::Exclamation);
}

bool ConfirmDelete(platform::Prompter& prompter, const QString& path) {
    return AskOkCancel(prompter, "Are you sure you want to delete " + path.toStdString() + "?");
}

bool ConfirmOverwrite(platform::Prompter& prompter, const QString& name) {
    return AskOkCancel(prompter, "Overwrite " + name.toStdString() + "?");
}

} // namespace quillet::shell
