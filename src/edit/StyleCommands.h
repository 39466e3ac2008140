#pragma once
// The Style menu's fill, line and line-ending commands and the polygon type: each runs its dialog
// (through a callback, so the dialog can be a widget or a test's script) on values taken from the
// document's current styles, and on OK makes the choice the current style and gives it to every
// selected top-level object, recording the selection for Undo first. A style table that is full
// shows "Out Of Memory" and changes nothing.

#include "model/ObjectType.h"

#include <cstdint>
#include <functional>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::edit {

class EditView;

struct FillChoice {
    bool transparent = true;
    std::uint16_t hatch = 0; // 0 solid, 1 to 6 the hatches
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const FillChoice&, const FillChoice&) = default;
};

struct LineChoice {
    std::uint16_t dash = 0;  // 0 solid to 4 dash-dot-dot
    std::uint16_t width = 1; // LogicalUnits, 1 to 360
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const LineChoice&, const LineChoice&) = default;
};

// A dialog edits the values in place and answers true for OK, false for Cancel.
using FillDialog = std::function<bool(FillChoice&)>;
using LineDialog = std::function<bool(LineChoice&)>;
// The line-endings dialog opens on a code and ends with the id of the radio button chosen, or 0
// for Cancel.
using EndingsDialog = std::function<int(int startCode)>;
// The polygon-type dialog opens on a type and ends with the type chosen (8, 9 or 10), or 0.
using PolygonTypeDialog = std::function<int(model::ObjectType startType)>;

// The current fill's entry, opaque; with no current fill transparent, solid, black.
FillChoice FillStartValues(const model::DrawingDocument& document);
// The current pen's entry; with none solid, width 1, black.
LineChoice LineStartValues(const model::DrawingDocument& document);

// The radio buttons of the line-ending codes 0 to 8, and the code of a radio id (0 for any other).
int EndingRadioId(int code);
int EndingCodeOfRadio(int radioId);

// Every selected object, Lines and Texts included, takes the fill. The brushes are reclaimed
// after OK and after Cancel.
void FillCommand(EditView& view, const FillDialog& dialog);
// Every selected object but a Text takes the pen. The pens are reclaimed after OK and Cancel.
void LinesCommand(EditView& view, const LineDialog& dialog);
// Every selected object but a Text takes the line-ending code.
void EndingsCommand(EditView& view, const EndingsDialog& dialog);
// A Polygon, Segment or Bezier takes the type chosen, its points as they are; no undo record is
// made and the view's present one is kept.
void PolygonTypeCommand(EditView& view, model::DrawObject& object, const PolygonTypeDialog& dialog);

} // namespace quillet::edit
