/*
 * Builds one repaint by narrowing the clip step by step. The rulers are painted first, while their
 * strips can still be reached, and what they exclude beyond the page edges stays excluded for the
 * grid and objects.
 */
#include "view/PaintSequence.h"

#include "model/DrawingDocument.h"
#include "render/Handles.h"
#include "render/ObjectRenderer.h"
#include "view/Grid.h"
#include "view/Rulers.h"

namespace quillet::view {

model::Rect PaintFilter(const render::ViewMapping& m, const platform::Rect& update) {
    // The margin is added before mapping, so it is 5 screen pixels at whatever scale the mapping
    // has: an update from 100 to 200 is filtered as 95 to 205.
    const model::Point a = m.DeviceToLogical(update.left - 5, update.top - 5);
    const model::Point b = m.DeviceToLogical(update.right + 5, update.bottom + 5);
    return {a.x, a.y, b.x, b.y};
}

void PaintView(const render::RenderContext& context, const ViewGeometry& view, platform::Dc& dc,
               const platform::Rect& update, bool drawRulerMarks) {
    const model::DrawingDocument& doc = context.document;
    const model::Rect filter = PaintFilter(view.mapping, update);
    const model::Rect client = view.clientLogical();
    if (doc.rulerShown != 0) {
        std::optional<model::Point> marks;
        if (drawRulerMarks) {
            marks = model::Point{doc.rulerMarkX, doc.rulerMarkY};
        }
        PaintRulers(view, dc, filter, client, marks);
    }
    ClipToDrawingArea(view, dc);
    if (doc.gridShown != 0) {
        PaintGrid(view, dc, client);
    }
    // A multiple selection draws the list in gray, then one set of handles around the common
    // bounds.
    const bool several = doc.selectionState == model::SelectionState::Several;
    render::PaintObjectList(context, dc, 0, 0,
                            several ? render::RenderMode::ScreenGray : render::RenderMode::Screen,
                            doc.objects, filter);
    if (several) {
        render::DrawGroupHandles(view.mapping, dc, doc.selectionBounds, false);
    }
}

} // namespace quillet::view
