#pragma once
// Putting the objects of an object stream back into a document (paste and undo), and the Clear
// command.

#include "model/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quillet::edit {

class EditView;

// Reads the stream into the view's document with every object selected, links the objects in
// front of the list in stream order and reclaims unused fonts, brushes and pens. Returns the union
// of the new objects' bounding rectangles, or nothing when the read was refused (damaged bytes, a
// circular symbol reference): then no object is inserted. Neither invalidates nor marks the
// document changed; the caller restores the selection and does both.
std::optional<model::Rect> InsertObjectStream(EditView& view, std::span<const std::uint8_t> stream);

// Deletes the selection into the undo record, which holds the objects themselves (without memory
// for the record it shows its message and deletes them).
void ClearSelection(EditView& view);

} // namespace quillet::edit
