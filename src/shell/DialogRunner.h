#pragma once
// The modal dialogs that the file commands run, behind one interface so that tests can answer
// them from a script; real runs use ModalDialogs.

#include "shell/FileDialogs.h"

#include <optional>
#include <string>

class QWidget;

namespace quillet::shell {

// What the New dialog chose.
enum class NewFileChoice { Cancelled, Drawing, Library };

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // The full path of the file chosen, or nothing when cancelled.
    virtual std::optional<std::string> openFile(QWidget* owner, const std::string& pattern,
                                                const std::string& defaultExt) = 0;
    // The name accepted, and whether the dialog made it, or nothing when cancelled.
    virtual std::optional<SaveDialogResult> saveFile(QWidget* owner, const std::string& pattern,
                                                     const std::string& defaultExt) = 0;
    virtual NewFileChoice newFile(QWidget* owner) = 0;
    virtual void about(QWidget* owner) = 0;
};

} // namespace quillet::shell
