#pragma once
// Creating, measuring, deleting and freeing objects, and recording that a document changed.

#include "model/Allocator.h"
#include "model/Geometry.h"
#include "model/ObjectList.h"
#include "model/ObjectType.h"

#include <cstdint>
#include <functional>

namespace quillet::model {

class DocumentView;
class DrawingDocument;
class DrawObject;

// Makes a new object of the type with zeroed header fields and empty geometry at the front of the
// document's list, from the allocator. Returns null, leaving the document unchanged, when memory
// is exhausted (or the allocator refuses).
DrawObject* CreateObject(DrawingDocument& document, ObjectType type, Allocator& allocator = PlainAllocator());

// The object's bounding rectangle: a Line's end points normalised, otherwise the stored box.
Rect ObjectBounds(const DrawObject& object);

// The smallest rectangle holding the bounds of every object of the list; an empty list gives
// the empty rectangle at the origin.
Rect ObjectListBounds(const ObjectList& list);

// Bytes of the object's record in an object stream, children included.
std::uint32_t SerializedSize(const DrawObject& object);
// The sum over a list.
std::uint32_t SerializedSize(const ObjectList& list);

// Frees every object of the list and what they own; the list is left empty.
void FreeObjectList(ObjectList& list);
void FreeDocumentObjects(DrawingDocument& document);

// Removes and frees every selected top-level object, invalidating each one's area; then
// invalidates the selection handles and clears the selection. Marks the document changed when
// anything was deleted. Returns the number deleted. One pass over the list.
std::size_t DeleteSelectedObjects(DocumentView& view);
// The same without marking the document changed, calling onKept with each object that stays, in
// the same pass (for a caller that tells the change once its own work is done).
std::size_t RemoveSelectedObjects(DocumentView& view, const std::function<void(const DrawObject&)>& onKept);

// Takes every selected top-level object out of the list, in order, invalidating each one's area,
// and calls onKept with each object that stays; then invalidates the selection handles and clears
// the selection. Does not mark the document changed. Throws std::bad_alloc when memory is
// exhausted, leaving the objects where they are (their areas may have been invalidated).
ObjectList TakeSelectedObjects(DocumentView& view, const std::function<void(const DrawObject&)>& onKept);

// modified := 1, then tells the owning window.
void MarkChanged(DocumentView& view);

} // namespace quillet::model
