#pragma once
// Dialogs for window tests: New makes a drawing; any file dialog is a test failure.
#include "shell/DialogRunner.h"
#include "shell/FillColorDialog.h"
#include "shell/FontsSelectDialog.h"
#include "shell/LineEndingsDialog.h"
#include "shell/PenSelDialog.h"
#include "shell/PolygonTypeDialog.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

    // The style dialogs are the real ones, shown and then driven by the script, which ends them;
    // one opened without a script is a test failure and is cancelled.
    bool fillColor(QWidget* owner, edit::FillChoice& choice, int ppi) override {
        return run(std::make_unique<shell::FillColorDialog>(owner, choice, ppi)) == 1;
    }
    bool penStyle(QWidget* owner, edit::LineChoice& choice, int ppi) override {
        return run(std::make_unique<shell::PenSelDialog>(owner, choice, ppi)) == 1;
    }
    int lineEndings(QWidget* owner, int startCode, int& lastRadio, int ppi) override {
        return run(std::make_unique<shell::LineEndingsDialog>(owner, startCode, lastRadio, ppi));
    }
    // The font dialog on the faces given here (the system's when empty).
    bool fontsSelect(QWidget* owner, model::CurrentFont& font, int ppi) override {
        return run(std::make_unique<shell::FontsSelectDialog>(
                   owner, font, faces.empty() ? shell::SystemFontFaces() : faces, ppi)) == 1;
    }
    std::vector<shell::FontFace> faces;
    int polygonType(QWidget* owner, model::ObjectType type) override {
        return run(std::make_unique<shell::PolygonTypeDialog>(owner, type));
    }
    std::function<void(QDialog&)> script;
    int opened = 0; // style dialogs opened

    // Export: the answer given (0 when none is set: cancelled), which may change the settings.
    int exportDrawing(QWidget*, shell::ExportSettings& settings) override {
        return exportAnswer ? exportAnswer(settings) : 0;
    }
    std::function<int(shell::ExportSettings&)> exportAnswer;

private:
    // As a modal dialog's end does, the window active before is active again afterwards.
    int run(std::unique_ptr<QDialog> dialog) {
        ++opened;
        QWidget* const active = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        dialog->show();
        int result = 0;
        if (!script) {
            ADD_FAILURE() << "unexpected dialog " << dialog->windowTitle().toStdString();
        } else {
            script(*dialog);
            EXPECT_FALSE(dialog->isVisible()) << "the script left the dialog open";
            result = dialog->result();
        }
        dialog.reset();
        if (active) {
            active->activateWindow();
            QApplication::processEvents();
        }
        return result;
    }
};

} // namespace quillet::testing
