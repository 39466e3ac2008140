#pragma once
// Asking for objects, areas and selection handles to be repainted: each operation turns logical
// geometry into device rectangles, grown so that pens, line endings and inverted handles are
// covered, and hands them to the view's pending region.

#include "model/Geometry.h"
#include "platform/DcTypes.h"
#include "render/ViewMapping.h"

namespace quillet::model {
class DrawObject;
}

namespace quillet::view {

// Where invalidated rectangles go (InvalidateRect with erasing); device pixels, right and bottom
// exclusive.
class Invalidator {
public:
    virtual void invalidateRect(const platform::Rect& device) = 0;
    // True when invalidating any rectangle within device would change nothing (the pending area
    // already holds all of it that matters); the operations below then skip their work.
    virtual bool covers(const platform::Rect& device) const {
        (void)device;
        return false;
    }

protected:
    ~Invalidator() = default;
};

// The handle square of the point mapped to pixels, grown by 10 pixels left and right and 2 up
// and down.
void InvalidateHandle(const render::ViewMapping& mapping, Invalidator& target, model::Point point);
// InvalidateHandle at the eight handle positions of the rectangle.
void InvalidateHandles(const render::ViewMapping& mapping, Invalidator& target, const model::Rect& rect);
// The rectangle spanned by the two corners, mapped to pixels and grown by 5 pixels on every side.
void InvalidateArea(const render::ViewMapping& mapping, Invalidator& target, model::Point a, model::Point b);
// The object's bounds, grown by 360 units for a pen that may be wide (any object but Text with a
// pen index, and every Symbol), then its handles.
void InvalidateObject(const render::ViewMapping& mapping, Invalidator& target,
                      const model::DrawObject& object);
// The handles the renderers draw for the object when it is selected.
void InvalidateObjectHandles(const render::ViewMapping& mapping, Invalidator& target,
                             const model::DrawObject& object);

} // namespace quillet::view
