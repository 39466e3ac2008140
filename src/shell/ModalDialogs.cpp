/*
 * Forwards each dialog request to the function that runs that dialog, handing results back
 * unchanged except in newFile, which turns a button id into a NewFileChoice. Arguments taken by
 * reference are passed on as references, so what a dialog writes to them reaches the caller.
 */
#include "shell/ModalDialogs.h"

#include "shell/AboutDialog.h"
#include "shell/ExportDialog.h"
#include "shell/FileDialogs.h"
#include "shell/FillColorDialog.h"
#include "shell/FontsSelectDialog.h"
#include "shell/LineEndingsDialog.h"
#include "shell/NewDialog.h"
#include "shell/PasteSpecialDialog.h"
#include "shell/PenSelDialog.h"
#include "shell/PolygonTypeDialog.h"
#include "shell/SymbolPropertiesDialog.h"

namespace quillet::shell {

std::optional<std::string> ModalDialogs::openFile(QWidget* owner, const std::string& pattern,
                                                  const std::string& defaultExt) {
    // The prompter goes along with the request, as it does for saving and exporting; the other
    // dialogs here are run without it.
    return OpenFileDialog(owner, m_prompter, pattern, defaultExt);
}

std::optional<SaveDialogResult> ModalDialogs::saveFile(QWidget* owner, const std::string& pattern,
                                                       const std::string& defaultExt) {
    return SaveFileDialog(owner, m_prompter, pattern, defaultExt);
}

// RunNewDialog gives 6001 for a drawing, 6002 for a library and 0 when cancelled. The default
// branch takes the 0 and any other value as a cancel. lastKind may have changed even then, because
// the dialog writes it as soon as a kind is picked.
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

// The return value and lastMethod are separate results: the first is the dialog's answer to this
// call, the second lives with the caller between calls.
int ModalDialogs::pasteSpecial(QWidget* owner, int& lastMethod) {
    return RunPasteSpecialDialog(owner, lastMethod);
}

bool ModalDialogs::symbolProperties(QWidget* owner, SymbolProperties& properties) {
    return RunSymbolPropertiesDialog(owner, properties);
}

bool ModalDialogs::fillColor(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch) {
    return RunFillColorDialog(owner, choice, pixelsPerInch);
}

bool ModalDialogs::penStyle(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch) {
    return RunPenSelDialog(owner, choice, pixelsPerInch);
}

int ModalDialogs::lineEndings(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch) {
    return RunLineEndingsDialog(owner, startCode, lastRadio, pixelsPerInch);
}

int ModalDialogs::polygonType(QWidget* owner, model::ObjectType type) {
    return RunPolygonTypeDialog(owner, type);
}

bool ModalDialogs::fontsSelect(QWidget* owner, model::CurrentFont& font, int pixelsPerInch) {
    return RunFontsSelectDialog(owner, font, pixelsPerInch);
}

int ModalDialogs::exportDrawing(QWidget* owner, ExportSettings& settings) {
    return RunExportDialog(owner, m_prompter, settings);
}

} // namespace quillet::shell
