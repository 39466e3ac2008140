/*
 * Runs the fill, line, line-ending and polygon type commands, each of which asks a dialog callback
 * and applies its answer. Fill and line choices become 1-based indexes into the document's style
 * tables; the index is obtained first, then the selection is recorded for Undo, and then the
 * current style and the selected objects take it. Line endings are stored as codes, which two
 * lookups translate to and from radio ids. The polygon type command works on the object it is
 * given, not on the selection.
 */
#include "edit/StyleCommands.h"

#include "edit/EditView.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/Prompter.h"

#include <array>

namespace quillet::edit {

namespace {

using model::DrawingDocument;
using model::DrawObject;
using model::ObjectType;

// Radio ids by line-ending code.
constexpr std::array<int, 9> kEndingRadios{8116, 8110, 8111, 8112, 8113, 8114, 8115, 8118, 8117};

void ShowTableFull(EditView& view) {
    view.prompter().ask("Quillet", "Out Of Memory", platform::PromptButtons::Ok, platform::PromptIcon::Stop);
}

// Gives every selected top-level object that the filter admits the change, each invalidated
// before and after.
template <class Admit, class Change> void ChangeSelected(EditView& view, Admit admit, Change change) {
    for (DrawObject& object : view.document().objects) {
        if (object.selected != 0 && admit(object)) {
            view.invalidateObjectArea(object);
            change(object);
            // The second call covers the new extent, since a change such as a wider pen can alter
            // the area the object paints.
            view.invalidateObjectArea(object);
        }
    }
}

// Keeps pens and line endings off Text objects; fills are given to them as well.
bool NotText(const DrawObject& object) {
    return object.type != ObjectType::Text;
}

} // namespace

FillChoice FillStartValues(const DrawingDocument& document) {
    FillChoice choice;
    const std::uint16_t fill = document.currentFill;
    // Index 0 has no table entry, and an index past the end is treated the same way: the dialog
    // then starts from FillChoice's defaults. Index 3 reads brushTable[2].
    if (fill == 0 || fill > document.brushTable.size()) {
        return choice;
    }
    const model::BrushEntry& entry = document.brushTable[fill - 1u];
    choice.transparent = false;
    choice.hatch = entry.hatch;
    choice.red = entry.red;
    choice.green = entry.green;
    choice.blue = entry.blue;
    return choice;
}

LineChoice LineStartValues(const DrawingDocument& document) {
    LineChoice choice;
    const std::uint16_t pen = document.currentPen;
    if (pen == 0 || pen > document.penTable.size()) {
        return choice;
    }
    const model::PenEntry& entry = document.penTable[pen - 1u];
    choice.dash = entry.dash;
    choice.width = entry.width;
    choice.red = entry.red;
    choice.green = entry.green;
    choice.blue = entry.blue;
    return choice;
}

// The position in the table is the code, and the ids do not follow its order: code 0 gives 8116,
// code 7 gives 8118 and code 8 gives 8117. A code outside 0 to 8 gives 0, which is no radio's id.
int EndingRadioId(int code) {
    return code >= 0 && code < static_cast<int>(kEndingRadios.size())
               ? kEndingRadios[static_cast<std::size_t>(code)]
               : 0;
}

int EndingCodeOfRadio(int radioId) {
    for (std::size_t code = 0; code < kEndingRadios.size(); ++code) {
        if (kEndingRadios[code] == radioId) {
            return static_cast<int>(code);
        }
    }
    // An unknown id falls back to code 0, the same answer as for 8116.
    return 0;
}

void FillCommand(EditView& view, const FillDialog& dialog) {
    DrawingDocument& document = view.document();
    FillChoice choice = FillStartValues(document);
    if (dialog(choice)) {
        const auto fill = model::FindOrAddBrush(document, choice.transparent ? 1 : 0, choice.hatch,
                                                choice.red, choice.green, choice.blue);
        // Without an index, the current fill, the selected objects and the undo record all stay as
        // they were.
        if (!fill) {
            ShowTableFull(view);
        } else {
            RecordChanged(view);
            document.currentFill = *fill;
            ChangeSelected(
                view, [](const DrawObject&) { return true; },
                [&](DrawObject& object) { object.fill = *fill; });
            model::MarkChanged(view);
        }
    }
    // Reached on cancel and on a full table too. After a change, the brush the objects gave up may
    // have no user left.
    model::ReclaimBrushes(document);
}

void LinesCommand(EditView& view, const LineDialog& dialog) {
    DrawingDocument& document = view.document();
    LineChoice choice = LineStartValues(document);
    if (dialog(choice)) {
        const auto pen =
            model::FindOrAddPen(document, choice.dash, choice.width, choice.red, choice.green, choice.blue);
        if (!pen) {
            ShowTableFull(view);
        } else {
            // Recorded before the loop below overwrites the pens, so that Undo can bring the old
            // ones back.
            RecordChanged(view);
            document.currentPen = *pen;
            ChangeSelected(view, NotText, [&](DrawObject& object) { object.pen = *pen; });
            model::MarkChanged(view);
        }
    }
    model::ReclaimPens(document);
}

void EndingsCommand(EditView& view, const EndingsDialog& dialog) {
    DrawingDocument& document = view.document();
    const int result = dialog(document.currentLineEndings);
    // The dialog receives a code but answers with a radio id, where 0 means cancel.
    if (result == 0) {
        return;
    }
    const auto code = static_cast<std::uint16_t>(EndingCodeOfRadio(result));
    RecordChanged(view);
    document.currentLineEndings = code;
    ChangeSelected(view, NotText, [&](DrawObject& object) { object.lineEndings = code; });
    model::MarkChanged(view);
}

void PolygonTypeCommand(EditView& view, DrawObject& object, const PolygonTypeDialog& dialog) {
    const int result = dialog(object.type);
    // Any other answer, a cancel included, leaves the object and the document's changed mark
    // alone.
    if (result != static_cast<int>(ObjectType::Polygon) && result != static_cast<int>(ObjectType::Segment) &&
        result != static_cast<int>(ObjectType::Bezier)) {
        return;
    }
    view.invalidateObjectArea(object);
    // Only the type is replaced; the geometry stays, so the same points are read as the new kind.
    object.type = static_cast<ObjectType>(result);
    view.invalidateObjectArea(object);
    model::MarkChanged(view);
}

} // namespace quillet::edit
