#pragma once
// Undo: one level per view. An operation records the selection (or the object it made) before it
// changes things; the Undo command takes the operation back, and given again redoes it.

#include "edit/UndoRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillet::model {
class DrawObject;
}

namespace quillet::edit {

class EditView;

// A buffer holding the selected objects (header and stream), or nothing when memory is exhausted.
// Undo buffers come from the view's allocator.
std::optional<std::vector<std::uint8_t>> SnapshotSelection(EditView& view);
void DiscardUndo(EditView& view);
// When a snapshot cannot be made these show "Insufficient Memory For Undo Buffer" and leave the
// view without a record; the caller goes on with its operation.
void RecordCreated(EditView& view, const model::DrawObject& object);
void RecordDeleted(EditView& view);
void RecordPasted(EditView& view);
void RecordChanged(EditView& view);
// Clear's record and deletion at once: the selected objects leave the list into a Deleted record
// that holds them themselves (Undo puts them back as a snapshot's Undo would). Without memory for
// the record it shows the message, deletes the selection and leaves no record.
void ClearIntoRecord(EditView& view);
// The objects the view's record holds (a Paste's, a Clear's or an undone change's, with those it
// keeps unwanted), taken out of it; null when it holds none.
std::unique_ptr<HeldObjects> TakeHeldObjects(EditView& view);
// A Paste's record of the objects it took out in place of a snapshot (held holds them).
void RecordPastedOver(EditView& view, std::unique_ptr<HeldObjects> held);
// The Undo command (an in-place text edit takes its own undo first, through the view).
// RecordCreated expects what a creating tool leaves: the object at the front of the list and the
// only selected object; the record holds the selected objects.
void UndoCommand(EditView& view);
UndoKind UndoKindOf(EditView& view);

// Shows "Insufficient Memory For Undo Buffer" through the view's prompter.
void ShowUndoMemoryError(EditView& view);

} // namespace quillet::edit
