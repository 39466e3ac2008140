#pragma once
// Rotate Left, Rotate Right, Flip Horizontal and Flip Vertical on the selected top-level objects,
// about the centre of the selection: the multiple-selection rectangle, or the one selected
// object's bounds. Each command records the selection for Undo, transforms it and marks the
// document changed, also when nothing is selected. A rotation turns the multiple-selection
// rectangle about its own centre and repaints its handles; it beeps once when it could not turn
// a bitmap's pixels.

#include "model/Orientation.h"

namespace quillet::edit {

class EditView;

// The transform alone, without the undo record and the change mark.
void TransformSelection(EditView& view, model::ArrangeOperation op);

void RotateLeft(EditView& view);
void RotateRight(EditView& view);
void FlipHorizontal(EditView& view);
void FlipVertical(EditView& view);

} // namespace quillet::edit
