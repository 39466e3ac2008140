#pragma once
// What the editing operations (selection, undo, insertion of object streams) need of a view: the
// document shown, invalidation of areas and marks, the change notification, the view's undo
// record, the prompter for error boxes and the allocator for new objects and undo buffers. The
// drawing view implements it.

#include "edit/UndoRecord.h"
#include "model/Allocator.h"
#include "model/DocumentView.h"

namespace quillet::platform {
class Prompter;
}

namespace quillet::edit {

class EditView : public model::DocumentView {
public:
    // model::DocumentView gives document(), invalidateObjectArea (the object's area and marks),
    // invalidateSelectionHandles (the eight handle squares of a rectangle) and documentChanged().

    // Only the handle marks of one object (its eight box handles, its end points or vertices).
    virtual void invalidateObjectHandles(const model::DrawObject& object) = 0;
    // The spanned rectangle, grown a little, for the area of a point-to-point change.
    virtual void invalidateArea(model::Point a, model::Point b) = 0;
    virtual UndoRecord& undoRecord() = 0;
    virtual platform::Prompter& prompter() = 0;
    // Where new objects and undo buffers come from; the plain allocator unless a view has its own.
    virtual model::Allocator& allocator() { return model::PlainAllocator(); }
    // Called first by the Undo command: while a Text object is edited in place the command belongs
    // to its edit box, which takes its own undo; returns true then. False when no text is edited.
    virtual bool undoTextEdit() { return false; }
    // Called by the font commands: a Text of this view's document edited in place takes the
    // document's current font, in the object and in its edit box. Nothing when no text is edited.
    virtual void applyFontToEditedText() {}
};

} // namespace quillet::edit
