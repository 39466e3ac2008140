/*
 * Each call builds its own dialog on the stack and takes the result out as a value before the
 * dialog is destroyed.
 */
#include "shell/FileDialogs.h"

#include "shell/FileOpenDialog.h"
#include "shell/FileSaveDialog.h"

namespace quillet::shell {

std::optional<std::string> OpenFileDialog(QWidget* owner, platform::Prompter& prompter,
                                          const std::string& pattern, const std::string& defaultExt) {
    FileOpenDialog dialog(owner, prompter, pattern, defaultExt);
    // Only 1, QDialog::Accepted, means a choice was made; any other result gives nullopt and the
    // path is not read.
    if (dialog.exec() != 1)
        return std::nullopt;
    return dialog.resultPath();
}

std::optional<SaveDialogResult> SaveFileDialog(QWidget* owner, platform::Prompter& prompter,
                                               const std::string& pattern, const std::string& defaultExt) {
    FileSaveDialog dialog(owner, prompter, pattern, defaultExt);
    if (dialog.exec() != 1)
        return std::nullopt;
    return dialog.saveResult();
}

} // namespace quillet::shell
