#pragma once
// Maps an object from one rectangle to another, as a resize does: per axis, when exactly one
// edge of the rectangle moved, every coordinate of that axis is scaled about the edge that
// stayed, v' = F + (v - F) * (N - F) / (O - F) (32-bit product, division truncating toward zero,
// result taken as 16 bits). An axis whose edges both moved, or neither, is left alone; from a
// rectangle of zero width or height nothing changes.

#include "model/Geometry.h"

namespace quillet::model {
class DrawObject;
}

namespace quillet::edit {

// The scaling of one coordinate about the fixed edge f, the moving edge going from o to n.
// Precondition: o != f.
std::int16_t ScaleAbout(std::int16_t v, std::int16_t f, std::int16_t n, std::int16_t o);

// A Line's end points are scaled as they are; the boxes of the other kinds are scaled and
// normalised; arcs scale their radial points, point lists every point; a symbol maps its members
// from its old to its new box (both taken at (0, 0)), axis by axis, so nested symbols follow.
void RectangleTransform(model::DrawObject& object, const model::Rect& from, const model::Rect& to);

} // namespace quillet::edit
