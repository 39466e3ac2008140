#pragma once
// The "Open File" dialog as a class, for callers that drive it themselves (OpenFileDialog in
// FileDialogs.h runs it modally): a name or a pattern, the listing of the current directory
// (matching files, subdirectories, the file system root) and a Delete button. Listing a directory
// makes it the process's current directory, so the next file dialog opens there.

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quillet::platform {
class Prompter;
}

namespace quillet::shell {

// Controls by object name: "10" the name or pattern, "11" the current directory, "12" the
// listing, "1" "&Open" (default), "2" "&Cancel", "13" "Delete". The dialog ends with 1 when an
// existing file was chosen, resultPath() then holding its full path, and with 0 on Cancel.
// Questions, the "Invalid File Path" box and beeps go through the prompter.
class FileOpenDialog final : public QDialog {
public:
    // pattern: for example "*.QL*", listed at once; defaultExt: tried after a typed name that is
    // not found, for example ".QL*" (the pattern without its first character).
    FileOpenDialog(QWidget* owner, platform::Prompter& prompter, const std::string& pattern,
                   const std::string& defaultExt);

    // Absolute, the system's bytes (a listed name as stored, a typed one in UTF-8), letter case as
    // on disk; empty until the dialog ends with 1.
    const std::string& resultPath() const { return m_resultPath; }

private:
    void selectionChanged();
    void entryDoubleClicked(QListWidgetItem* item);
    void openClicked();
    void deleteClicked();
    // Lists spec ("pattern" or "directory/pattern", the system's bytes), which becomes the
    // pattern and the edit's text.
    bool listSpec(const std::string& spec);
    // Puts text in the edit, standing for the given bytes (a name taken from the listing).
    void setChosen(const QString& text, const std::string& bytes);
    // The edit's text as the system's bytes: those of the entry it was filled from while it still
    // holds that entry's text, otherwise the typed text's UTF-8.
    std::string editBytes() const;
    // The full path of the existing file the edit names. Otherwise nothing, after listing the
    // directory or pattern the edit names, the "Invalid File Path" box, or a beep for a name that
    // is not found.
    std::optional<std::string> processFileName();

    platform::Prompter& m_prompter;
    QString m_fileSpec;
    QString m_defaultExt;
    std::string m_resultPath;
    QString m_chosenText;
    std::string m_chosenBytes;
    QLineEdit* m_name;
    QLabel* m_directory;
    QListWidget* m_list;
    QPushButton* m_open;
    QPushButton* m_delete;
};

} // namespace quillet::shell
