#pragma once
// What a drawing view needs of the run's in-place text edit (at most one box is open in the
// program): opening it over a Text object of the view, ending it, the box's own Undo, and the
// object it shows, which painting skips. The shell's InPlaceTextEdit implements it.

#include "render/ViewMapping.h"

#include <optional>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::view {

class DrawingView;

class TextEditing {
public:
    virtual ~TextEditing() = default;
    // Opens the box over the object (a Text of the view's document), the caret at the character
    // under click (the view's client pixels) when given; an open box is ended first. False when no
    // box was opened; nothing changed then.
    virtual bool begin(DrawingView& view, model::DrawObject& object,
                       std::optional<render::DevicePoint> click) = 0;
    // Ends the edit, if one is open, storing what was typed in the object.
    virtual void end() = 0;
    // While a box is open the Undo command is its own: takes its last edit back or makes it again;
    // true then. False when no box is open.
    virtual bool undo() = 0;
    // The object being edited, or null.
    virtual const model::DrawObject* editedObject() const = 0;
    // A Text of the document being edited takes the document's current font, in the object and
    // in the box; nothing when no text of that document is edited.
    virtual void applyFont(model::DrawingDocument& document) { static_cast<void>(document); }
    // The view is going away: a box that lies in it is closed without storing anything.
    virtual void abandonIn(const DrawingView& view) = 0;
};

} // namespace quillet::view
