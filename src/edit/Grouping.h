#pragma once
// Group and Ungroup: the selected top-level objects get one group number that no top-level object
// carries yet (also when only one is selected), or group 0. Groups are invisible, so nothing is
// repainted and the undo record stays; the document is marked changed when a number changed, so
// that closing the drawing asks to save it.

namespace quillet::edit {

class EditView;

void GroupSelection(EditView& view);
void UngroupSelection(EditView& view);

} // namespace quillet::edit
