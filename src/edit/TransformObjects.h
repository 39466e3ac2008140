#pragma once
// Quarter turns and mirrors of objects about the centre of a rectangle. With centre (cx, cy), a
// mirror with c = 0 takes x to 2 cx - x and with c = 1 takes y to 2 cy - y; a rotation takes
// (x, y) to (cx + s (cy - y), cy + s (x - cx)) with s = 1 for c = 1 (clockwise on the screen) and
// s = -1 for c = 0. Coordinates wrap as 16-bit words.

#include "model/Geometry.h"
#include "model/Orientation.h"

#include <cstddef>

namespace quillet::model {
class ObjectList;
}

namespace quillet::edit {

class EditView;

// The point turned or mirrored about the centre.
model::Point TransformPoint(model::Point p, model::Point centre, model::ArrangeOperation op);
// The rectangle's corners (left, top) and (right, bottom) turned or mirrored, then put in order.
model::Rect TransformRect(const model::Rect& r, model::Point centre, model::ArrangeOperation op);

enum class WhichObjects { Selected, All };

// Turns or mirrors the objects of the list (the selected ones, or all) about the centre of
// `around`. A Line keeps its first point first; boxes are normalised; an Arc or Pie exchanges its
// start and end points on a mirror, which reverses its direction; a point list moves every point
// and its box; a Bitmap mirrors its pixels, while a rotation leaves them and only turns its box;
// Text and Metafile objects move and turn only their box. A Symbol turns its children about its
// own box taken at (0, 0), rebases them, moves its box, sets its layoutBox to the new box and
// steps its orientation code. With a view, each object's area is invalidated before and after.
// Returns the number of bitmaps, nested ones included, whose pixels a rotation could not turn.
std::size_t TransformObjects(EditView* view, model::ObjectList& list, WhichObjects which,
                             model::ArrangeOperation op, const model::Rect& around);

// Moves the objects of the list so that the union of their bounds starts at (0, 0). A Symbol's
// own children stay, since they are relative to its box.
void RebaseChildren(model::ObjectList& list);

} // namespace quillet::edit
