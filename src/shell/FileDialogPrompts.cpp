/*
 * Puts each question or error as one prompter call under the frame title, and reduces an OK/Cancel
 * answer to a bool, so that callers see only whether OK was chosen.
 */
#include "shell/FileDialogPrompts.h"

#include "platform/Prompter.h"
#include "shell/Strings.h"

#include <string>

namespace quillet::shell {

namespace {

bool AskOkCancel(platform::Prompter& prompter, const std::string& text) {
    // Only Ok counts as agreement; whatever else the prompter returns reads as false, so nothing
    // is confirmed by default.
    return prompter.ask(strings::kFrameTitle, text, platform::PromptButtons::OkCancel,
                        platform::PromptIcon::Question) == platform::PromptAnswer::Ok;
}

} // namespace

void ErrorBox(platform::Prompter& prompter, const std::string& text) {
    prompter.ask(strings::kFrameTitle, text, platform::PromptButtons::Ok, platform::PromptIcon::Exclamation);
}

void InvalidFilePathBox(platform::Prompter& prompter) {
    ErrorBox(prompter, strings::kInvalidPath);
}

bool ConfirmDelete(platform::Prompter& prompter, const QString& path) {
    return AskOkCancel(prompter, "Are you sure you want to delete " + path.toStdString() + "?");
}

bool ConfirmOverwrite(platform::Prompter& prompter, const QString& name) {
    return AskOkCancel(prompter, "Overwrite " + name.toStdString() + "?");
}

} // namespace quillet::shell
