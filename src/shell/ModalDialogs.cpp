#include "shell/ModalDialogs.h"

#include "shell/AboutDialog.h"
#include "shell/FileDialogs.h"
#include "shell/NewDialog.h"
#include "shell/PasteSpecialDialog.h"
#include "shell/SymbolPropertiesDialog.h"

namespace quillet::shell {

std::optional<std::string> ModalDialogs::openFile(QWidget* owner, const std::string& pattern,
                                                  const std::string& defaultExt) {
    return OpenFileDialog(owner, m_prompter, pattern, defaultExt);
}

std::optional<SaveDialogResult> ModalDialogs::saveFile(QWidget* owner, const std::string& pattern,
                                                       const std::string& defaultExt) {
    return SaveFileDialog(owner, m_prompter, pattern, defaultExt);
}

NewFileChoice ModalDialogs::newFile(QWidget* owner, int& lastKind) {
    switch (RunNewDialog(owner, lastKind)) {
    case kNewDrawing:
        return NewFileChoice::Drawing;
    case kNewLibrary:
        return NewFileChoice::Library;
    default:
        return NewFileChoice::Cancelled;
    }
}

void ModalDialogs::about(QWidget* owner) {
    RunAboutDialog(owner);
}

int ModalDialogs::pasteSpecial(QWidget* owner, int& lastMethod) {
    return RunPasteSpecialDialog(owner, lastMethod);
}

bool ModalDialogs::symbolProperties(QWidget* owner, SymbolProperties& properties) {
    return RunSymbolPropertiesDialog(owner, properties);
}

} // namespace quillet::shell
