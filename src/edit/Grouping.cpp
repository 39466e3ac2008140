/*
 * Writes one group number into the selected top-level objects through a shared walk; grouping
 * fetches its unused number before the walk starts, and ungrouping passes 0.
 */
#include "edit/Grouping.h"

#include "edit/EditView.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/GroupNumbers.h"
#include "model/ObjectOperations.h"

#include <cstdint>

namespace quillet::edit {

namespace {

void SetSelectedGroups(EditView& view, std::uint16_t group) {
    bool changed = false;
    for (model::DrawObject& object : view.document().objects) {
        // Objects that already carry the number are skipped, so ungrouping ungrouped objects
        // leaves the document unmarked.
        if (object.selected != 0 && object.group != group) {
            object.group = group;
            changed = true;
        }
    }
    if (changed) {
        model::MarkChanged(view);
    }
}

} // namespace

void GroupSelection(EditView& view) {
    SetSelectedGroups(view, model::UnusedGroupNumber(view.document()));
}

void UngroupSelection(EditView& view) {
    SetSelectedGroups(view, 0);
}

} // namespace quillet::edit
