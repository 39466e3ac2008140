#pragma once
// The program's own file dialogs, run modally: "Open File" for a file to open and "Save File" for
// the name to save under. Both return absolute paths as the system's bytes (a listed name exactly
// as stored, a typed one in UTF-8) that keep their letter case, and both
// start in the process's current directory, which the open dialog's listings change, so each
// dialog opens where the previous one left off. Questions, the "Invalid File Path" box and beeps
// go through the prompter. The dialog classes are FileOpenDialog and FileSaveDialog.

#include <optional>
#include <string>

class QWidget;

namespace quillet::platform {
class Prompter;
}

namespace quillet::shell {

struct SaveDialogResult {
    std::string path;       // absolute, the system's bytes, letter case as typed
    bool overwrote = false; // the file existed and the user agreed to overwrite it
    bool created = false;   // the file did not exist and the dialog made it, empty
};

// pattern: listed at first, for example "*.QL*"; defaultExt: tried after a typed name that is not
// found, for example ".QL*". The chosen file's full path, or nothing when cancelled.
std::optional<std::string> OpenFileDialog(QWidget* owner, platform::Prompter& prompter,
                                          const std::string& pattern, const std::string& defaultExt);

// pattern: the name field's first text, for example "*.QLP"; defaultExt: appended to a name
// without an extension, for example ".QLP". A new name has been created as an empty file by the
// time this returns. The accepted name, or nothing when cancelled.
std::optional<SaveDialogResult> SaveFileDialog(QWidget* owner, platform::Prompter& prompter,
                                               const std::string& pattern, const std::string& defaultExt);

} // namespace quillet::shell
