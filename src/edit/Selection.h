#pragma once
// The selection of a document and the operations on it: every change of a selected flag goes
// through these, which keep selectionState, selectedObject and selectionBounds right and
// invalidate the handles that appear or go away.

#include "model/Geometry.h"

#include <cstddef>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::edit {

class EditView;

// Clears every selected flag and the selection, and discards the view's undo record.
void DeselectAll(EditView& view);
// Sets or clears one object's flag and recomputes the selection.
void SetSelected(EditView& view, model::DrawObject& object, bool selected);
// Selects every unselected top-level object that shares the object's nonzero group number.
void SelectGroupMembers(EditView& view, const model::DrawObject& object);
// Offsets one object by (dx, dy) LogicalUnits (16-bit arithmetic, as stored).
void MoveObjectBy(EditView& view, model::DrawObject& object, int dx, int dy);
// The number of selected top-level objects.
std::size_t CountSelected(const model::DrawingDocument& document);

} // namespace quillet::edit
