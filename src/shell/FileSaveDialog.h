#pragma once
// The "Save File" dialog as a class, for callers that drive it themselves (SaveFileDialog in
// FileDialogs.h runs it modally): a name in the current directory (or a path), the default extension,
// the question before an existing file is overwritten, and an empty file made for a new name to
// prove that it can be written.

#include "shell/FileDialogs.h"

#include <QDialog>

class QLineEdit;

namespace quillet::platform {
class Prompter;
}

namespace quillet::shell {

// Controls by object name: "11" the current directory, "10" the name, "1" "&Save" (default),
// "2" "Cancel". The dialog ends with 1 when a name was accepted, saveResult() then holding it, and
// with 0 on Cancel. A name that cannot be used gets the "Invalid File Path" box through the
// prompter and the dialog stays open.
class FileSaveDialog final : public QDialog {
public:
    // pattern: the edit's first text, for example "*.QLP"; defaultExt: appended to a name
    // without an extension, for example ".QLP" (see WithDefaultExtension for its letter case).
    FileSaveDialog(QWidget* owner, platform::Prompter& prompter, const std::string& pattern,
                   const std::string& defaultExt);

    // Meaningful once the dialog has ended with 1.
    const SaveDialogResult& saveResult() const { return m_result; }

private:
    void saveClicked();

    platform::Prompter& m_prompter;
    QString m_defaultExt;
    SaveDialogResult m_result;
    QLineEdit* m_name;
};

} // namespace quillet::shell
