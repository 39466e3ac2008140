#pragma once
// The modal dialogs that the file commands run, behind one interface so that tests can answer
// them from a script; real runs use ModalDialogs.

#include "platform/Prompter.h"
#include "shell/FileDialogs.h"

#include <optional>
#include <string>

class QWidget;

namespace quillet::shell {

inline constexpr int kNewDrawing = 6001;
inline constexpr int kNewLibrary = 6002;

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // The full path of the file chosen, or nothing when cancelled.
    virtual std::optional<std::string> openFile(QWidget* owner, const std::string& pattern,
                                                const std::string& defaultExt) = 0;
    // The name accepted, and whether the dialog made it, or nothing when cancelled.
    virtual std::optional<SaveDialogResult> saveFile(QWidget* owner, const std::string& pattern,
                                                     const std::string& defaultExt) = 0;
    // kNewDrawing, kNewLibrary or 0 for Cancel; the dialog opens with lastKind and keeps the
    // user's choice there.
    virtual int newFile(QWidget* owner, int& lastKind) = 0;
    virtual void about(QWidget* owner) = 0;
};

// The program's own dialogs, run modally.
class ModalDialogs final : public DialogRunner {
public:
    explicit ModalDialogs(platform::Prompter& prompter) : m_prompter(prompter) {}
    std::optional<std::string> openFile(QWidget* owner, const std::string& pattern,
                                        const std::string& defaultExt) override;
    std::optional<SaveDialogResult> saveFile(QWidget* owner, const std::string& pattern,
                                             const std::string& defaultExt) override;
    int newFile(QWidget* owner, int& lastKind) override;
    void about(QWidget* owner) override;

private:
    platform::Prompter& m_prompter;
};

} // namespace quillet::shell
