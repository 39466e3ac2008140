#pragma once
// Moving an object's geometry by an offset, with 16-bit wrapping as the stored words behave: a
// Line's two points; every box; an Arc's or Pie's start and end points too; every point of a
// point list. A Symbol moves its box only, since its children are relative to the box.

namespace quillet::model {

class DrawObject;

void OffsetObject(DrawObject& object, int dx, int dy);

} // namespace quillet::model
