#pragma once
// What the model needs of a view that shows a document: invalidation of the areas an operation
// touches and the change notification to the window that owns the document. The drawing view and
// the document windows implement it; tests observe it.

#include "model/Geometry.h"

namespace quillet::model {

class DrawingDocument;
class DrawObject;

class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual DrawingDocument& document() = 0;
    // The object's area on the screen must be repainted (it is about to change or go away).
    virtual void invalidateObjectArea(const DrawObject& object) = 0;
    // The selection handles drawn around the rectangle must be repainted.
    virtual void invalidateSelectionHandles(const Rect& bounds) = 0;
    // The document changed; the owning window reacts (a library window refreshes its buttons).
    virtual void documentChanged() = 0;
};

} // namespace quillet::model
