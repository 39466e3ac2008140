#include "edit/ArrangeOrder.h"

#include "edit/EditView.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"

namespace quillet::edit {

namespace {

enum class End { Front, Back };

// One walk: the partition tests every object once, and each selected one's area is invalidated as
// it is tested (where it is in the order does not change its area).
void MoveSelectedTo(EditView& view, End end) {
    DiscardUndo(view);
    model::ObjectList& objects = view.document().objects;
    const auto selected = [&view](const model::DrawObject& o) {
        if (o.selected == 0) {
            return false;
        }
        view.invalidateObjectArea(o);
        return true;
    };
    if (end == End::Front) {
        objects.moveToFront(selected);
    } else {
        objects.moveToBack(selected);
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
