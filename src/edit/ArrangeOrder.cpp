#include "edit/ArrangeOrder.h"

#include "edit/EditView.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"

namespace quillet::edit {

namespace {

enum class End { Front, Back };

void MoveSelectedTo(EditView& view, End end) {
    DiscardUndo(view);
    model::ObjectList& objects = view.document().objects;
    bool any = false;
    for (const model::DrawObject& object : objects) {
        if (object.selected != 0) {
            view.invalidateObjectArea(object);
            any = true;
        }
    }
    if (any) {
        const auto selected = [](const model::DrawObject& o) { return o.selected != 0; };
        if (end == End::Front) {
            objects.moveToFront(selected);
        } else {
            objects.moveToBack(selected);
        }
    }
    model::MarkChanged(view);
}

} // namespace

void BringToFront(EditView& view) {
    MoveSelectedTo(view, End::Front);
}

void SendToBack(EditView& view) {
    MoveSelectedTo(view, End::Back);
}

} // namespace quillet::edit
