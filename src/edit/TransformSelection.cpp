/*
 * Runs the four turn and flip commands through one path: Command records the selection,
 * TransformSelection changes it, and the document is then marked changed. TransformSelection takes
 * its centre from the document's selection state and keeps the stored selection rectangle in step
 * with the objects.
 */
#include "edit/TransformSelection.h"

#include "edit/EditView.h"
#include "edit/TransformObjects.h"
#include "edit/Undo.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "platform/Prompter.h"

namespace quillet::edit {

using model::ArrangeOperation;
using model::Rect;
using model::SelectionState;

namespace {

Rect SelectionRectangle(const model::DrawingDocument& document) {
    if (document.selectionState == SelectionState::Several) {
        return document.selectionBounds;
    }
    if (document.selectedObject) {
        return model::ObjectBounds(*document.selectedObject);
    }
    return {};
}

void Command(EditView& view, ArrangeOperation op) {
    // Must come first, since the record is written from the objects as they stand. If memory for
    // it runs out, a message is shown and the transform still goes ahead.
    RecordChanged(view);
    TransformSelection(view, op);
    model::MarkChanged(view);
}

} // namespace

void TransformSelection(EditView& view, ArrangeOperation op) {
    model::DrawingDocument& document = view.document();
    const Rect around = SelectionRectangle(document);
    const std::size_t unturned =
        TransformObjects(&view, document.objects, WhichObjects::Selected, op, around);
    // A mirror keeps the rectangle's width and height, but a rotation exchanges them: (0, 0, 40,
    // 20) becomes (10, -10, 30, 30), so the handles are invalidated at both places.
    if (document.selectionState == SelectionState::Several && !model::FlipFlag(op)) {
        Rect& bounds = document.selectionBounds;
        view.invalidateSelectionHandles(bounds);
        bounds = TransformRect(bounds, model::Centre(bounds), op);
        view.invalidateSelectionHandles(bounds);
    }
    if (unturned != 0) {
        view.prompter().beep();
    }
}

void RotateLeft(EditView& view) {
    Command(view, ArrangeOperation::RotateLeft);
}

void RotateRight(EditView& view) {
    Command(view, ArrangeOperation::RotateRight);
}

void FlipHorizontal(EditView& view) {
    Command(view, ArrangeOperation::FlipHorizontal);
}

void FlipVertical(EditView& view) {
    Command(view, ArrangeOperation::FlipVertical);
}

} // namespace quillet::edit
