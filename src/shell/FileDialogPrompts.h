#pragma once
// The questions and the error box of the file dialogs, asked through the prompter.

#include <QString>

#include <string>

namespace quillet::platform {
class Prompter;
}

namespace quillet::shell {

// "Invalid File Path" under the caption "Quillet", exclamation icon, OK.
// A message box with the program's caption, the exclamation icon and an OK button.
void ErrorBox(platform::Prompter& prompter, const std::string& text);
void InvalidFilePathBox(platform::Prompter& prompter);
// "Are you sure you want to delete <path>?", OK and Cancel with the question icon; true for OK.
bool ConfirmDelete(platform::Prompter& prompter, const QString& path);
// "Overwrite <name>?", OK and Cancel with the question icon; true for OK.
bool ConfirmOverwrite(platform::Prompter& prompter, const QString& name);

} // namespace quillet::shell
