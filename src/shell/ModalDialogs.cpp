#include "shell/ModalDialogs.h"

#include "shell/AboutDialog.h"
#include "shell/FileDialogs.h"
#include "shell/NewDialog.h"

namespace quillet::shell {

namespace {

// The New dialog ends with the id of the kind chosen, or 0 on Cancel.
constexpr int kDrawingId = 6001;
constexpr int kLibraryId = 6002;

} // namespace

std::optional<std::string> ModalDialogs::openFile(QWidget* owner, const std::string& pattern,
                                                  const std::string& defaultExt) {
    return OpenFileDialog(owner, m_prompter, pattern, defaultExt);
}

std::optional<SaveDialogResult> ModalDialogs::saveFile(QWidget* owner, const std::string& pattern,
                                                       const std::string& defaultExt) {
    return SaveFileDialog(owner, m_prompter, pattern, defaultExt);
}

NewFileChoice ModalDialogs::newFile(QWidget* owner) {
    switch (RunNewDialog(owner)) {
    case kDrawingId:
        return NewFileChoice::Drawing;
    case kLibraryId:
        return NewFileChoice::Library;
    default:
        return NewFileChoice::Cancelled;
    }
}

void ModalDialogs::about(QWidget* owner) {
    RunAboutDialog(owner);
}

} // namespace quillet::shell
