#pragma once
// The view as its paint steps and invalidation see it: the mapping of the document shown, the
// client area in pixels and the page in LogicalUnits.

#include "model/Geometry.h"
#include "platform/Dc.h"
#include "render/ViewMapping.h"
#include "view/ViewEnvironment.h"

namespace quillet::view {

struct ViewGeometry {
    render::ViewMapping mapping;
    platform::Size client; // pixels; the client area starts at (0, 0)
    int pageWidth = kDefaultPageWidth;
    int pageHeight = kDefaultPageHeight;

    // The client area's corners mapped to LogicalUnits.
    model::Rect clientLogical() const;
};

// Restricts dc's clipping to the drawing area: from one pixel right of and below the ruler edge
// (of the client's top-left pixel without rulers) to the client's right and bottom edges. Tools
// call it before drawing feedback; painting calls it before the grid and the objects.
void ClipToDrawingArea(const ViewGeometry& view, platform::Dc& dc);

} // namespace quillet::view
