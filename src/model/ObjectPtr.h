#pragma once
// The owning pointer to an object. An object lives on its own (made by MakeObject) or in an
// ObjectArena beside the objects made with it; the deleter frees either kind, so objects move
// between lists (the document's, a symbol's, the clipboard's, Undo's) wherever they were made.

#include "model/ObjectType.h"

#include <memory>

namespace quillet::model {

class DrawObject;

struct ObjectDeleter {
    void operator()(DrawObject* object) const noexcept;
};

using ObjectPtr = std::unique_ptr<DrawObject, ObjectDeleter>;

// A new object of the type on its own, as DrawObject(type) makes it; throws std::bad_alloc.
ObjectPtr MakeObject(ObjectType type);

} // namespace quillet::model
