/*
 * Measures the objects to be exported and sets up the context that the metafile and SVG exports
 * record them with.
 */
#include "output/ExportArea.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"

namespace quillet::output {

ExportArea PrepareExport(const ExportSource& source) {
    ExportArea area;
    for (const model::DrawObject& object : source.document.objects) {
        if (!source.all && object.selected == 0) {
            continue;
        }
        const model::Rect r = model::ObjectBounds(object);
        // The first object replaces the initial (0, 0, 0, 0), which would otherwise count as a
        // rectangle at the origin and could stretch the bounds.
        area.bounds = area.objects > 0 ? model::Enclosing(area.bounds, r) : r;
        ++area.objects;
    }
    const render::ViewMapping& m = source.mapping;
    area.offX = area.bounds.left - m.originX;
    area.offY = area.bounds.top - m.originY;
    if (m.rulerShown) {
        area.offX += render::kRulerThickness;
        area.offY += render::kRulerThickness;
    }
    // Subtracting two mapped points cancels any constant shift in the mapping, so scrolling and
    // rulers do not alter the size.
    const render::DevicePoint a = m.LogicalToDevice(0, 0);
    const render::DevicePoint b =
        m.LogicalToDevice(area.bounds.right - area.bounds.left, area.bounds.bottom - area.bounds.top);
    area.width = b.x - a.x;
    area.height = b.y - a.y;
    return area;
}

render::RenderContext ExportContext(const ExportSource& source) {
    render::RenderContext context(source.document, source.mapping, source.styles);
    context.recording = true;
    context.playMetafiles = true;
    return context;
}

} // namespace quillet::output
