#pragma once
// The layout of a symbol object's members after they were replaced by its library symbol's
// content (children at the content's own coordinates, naturalBox its bounds at the object's
// corner): the object's orientation code is applied to them, operation by operation, and they are
// fitted to the object. A symbol that was not resized since its last layout (box and layoutBox of
// the same size) takes the turned content's size at its top-left corner for box and layoutBox; a
// resized one keeps its box, the members scaled into it, and its layoutBox.

namespace quillet::model {
class DrawObject;
}

namespace quillet::edit {

// Precondition: the object is a Symbol.
void LayoutSymbol(model::DrawObject& symbol);

} // namespace quillet::edit
