#pragma once
// Bring To Front and Send To Back: the selected top-level objects move to the front or the back of
// the list (the painting order), in the order they had among themselves. The change of order
// cannot be undone, so the view's undo record is discarded first; every selected object's area is
// invalidated and the document is marked changed, also when nothing is selected. The selection
// stays as it is. Linear in the objects.

namespace quillet::edit {

class EditView;

void BringToFront(EditView& view);
void SendToBack(EditView& view);

} // namespace quillet::edit
