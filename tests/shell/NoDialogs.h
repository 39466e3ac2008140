#pragma once
// Dialogs for window tests: New makes a drawing; any file dialog is a test failure.
#include "shell/DialogRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace quillet::testing {

class NoDialogs final : public shell::DialogRunner {
public:
    std::optional<std::string> openFile(QWidget*, const std::string&, const std::string&) override {
        ADD_FAILURE() << "unexpected dialog";
        return std::nullopt;
    }
    std::optional<shell::SaveDialogResult> saveFile(QWidget*, const std::string&,
                                                    const std::string&) override {
        ADD_FAILURE() << "unexpected dialog";
        return std::nullopt;
    }
    shell::NewFileChoice newFile(QWidget*, int&) override { return shell::NewFileChoice::Drawing; }
    void about(QWidget*) override {}
    // Paste Special with the method given here (0: cancelled), remembered as a click would.
    int pasteSpecial(QWidget*, int& lastMethod) override {
        if (pasteSpecialAnswer != 0) {
            lastMethod = pasteSpecialAnswer;
        }
        return pasteSpecialAnswer;
    }
    int pasteSpecialAnswer = 0;
    // Export: the answer given (0 when none is set: cancelled), which may change the settings.
    int exportDrawing(QWidget*, shell::ExportSettings& settings) override {
        return exportAnswer ? exportAnswer(settings) : 0;
    }
    std::function<int(shell::ExportSettings&)> exportAnswer;
};

} // namespace quillet::testing
