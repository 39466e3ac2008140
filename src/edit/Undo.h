#pragma once
// Undo: one level per view. An operation records the selection (or the object it made) before it
// changes things; the Undo command takes the operation back, and given again redoes it.

#include "edit/UndoRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillet::model {
class DrawObject;
}

namespace quillet::edit {

class EditView;

// A buffer holding the selected objects (header and stream), or nothing when memory is exhausted.
std::optional<std::vector<std::uint8_t>> SnapshotSelection(EditView& view);
void DiscardUndo(EditView& view);
// When a snapshot cannot be made these show "Insufficient Memory For Undo Buffer" and leave the
// view without a record; the caller goes on with its operation.
void RecordCreated(EditView& view, const model::DrawObject& object);
void RecordDeleted(EditView& view);
void RecordPasted(EditView& view);
void RecordChanged(EditView& view);
// The Undo command (an in-place text edit takes its own undo first, through the view).
void UndoCommand(EditView& view);
UndoKind UndoKindOf(EditView& view);

} // namespace quillet::edit
