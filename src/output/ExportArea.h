#pragma once
// What an export draws and where: the objects' bounding rectangle, the offsets that put its
// top-left corner on pixel (0, 0) whatever the view's scrolling and rulers, and its size in
// display pixels; and the status every export writer returns.

#include "model/Expected.h"
#include "model/Geometry.h"
#include "render/RenderContext.h"
#include "render/ViewMapping.h"

#include <string>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::output {

// Success, or a sentence for the user saying what failed and why; nothing is left of a file
// whose writing failed.
using ExportStatus = model::Expected<void, std::string>;

// The drawing being exported: the document, the mapping of its view at the display's
// resolution, the values behind its realised styles. all: every object, else the selected ones.
struct ExportSource {
    const model::DrawingDocument& document;
    render::ViewMapping mapping;
    const render::StyleValues& styles;
    bool all = true;
};

struct ExportArea {
    model::Rect bounds;      // (0, 0, 0, 0) when nothing is exported
    std::size_t objects = 0; // the top-level objects exported
    int offX = 0;
    int offY = 0;
    int width = 0; // display pixels
    int height = 0;
};

// The union of the bounds of the exported top-level objects, the offsets (grown by the ruler's
// thickness when it is shown) and the size of the rectangle moved to (0, 0) and mapped.
ExportArea PrepareExport(const ExportSource& source);

// A context for drawing the export: output mode, recording, metafile pictures played.
render::RenderContext ExportContext(const ExportSource& source);

} // namespace quillet::output
