/*
 * Declares a DialogRunner whose methods show real dialogs, so callers that hold the base class
 * need not know the dialog classes. Its one piece of state is a reference to a prompter.
 */
#pragma once
// The program's own dialogs, run modally: the DialogRunner of real runs.

#include "platform/Prompter.h"
#include "shell/DialogRunner.h"

namespace quillet::shell {

// Final, with every dialog method overriding one of the base class; a signature changed there must
// be changed here too or the override no longer compiles.
class ModalDialogs final : public DialogRunner {
public:
    // Keeps a reference and takes no ownership, so the prompter must outlive this object.
    explicit ModalDialogs(platform::Prompter& prompter) : m_prompter(prompter) {}
    std::optional<std::string> openFile(QWidget* owner, const std::string& pattern,
                                        const std::string& defaultExt) override;
    std::optional<SaveDialogResult> saveFile(QWidget* owner, const std::string& pattern,
                                             const std::string& defaultExt) override;
    NewFileChoice newFile(QWidget* owner, int& lastKind) override;
    void about(QWidget* owner) override;
    int pasteSpecial(QWidget* owner, int& lastMethod) override;
    bool symbolProperties(QWidget* owner, SymbolProperties& properties) override;
    bool fillColor(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch) override;
    bool penStyle(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch) override;
    int lineEndings(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch) override;
    int polygonType(QWidget* owner, model::ObjectType type) override;
    bool fontsSelect(QWidget* owner, model::CurrentFont& font, int pixelsPerInch) override;
    int exportDrawing(QWidget* owner, ExportSettings& settings) override;

private:
    // Used by openFile, saveFile and exportDrawing.
    platform::Prompter& m_prompter;
};

} // namespace quillet::shell
