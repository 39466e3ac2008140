/*
 * Draws the ruler strips, page edges and ticks of a view, and inverts the position marks on top.
 * PaintRulers works by shrinking the clip as it goes: first the corner, then whatever lies past
 * the page, so the ticks and numbers that follow need no bounds checks of their own.
 * DrawRulerMarks also works alone, since a second call at the same position removes the marks.
 */
#include "view/Rulers.h"

#include "render/Handles.h"
#include "render/MappedPrimitives.h"

#include <string>

namespace quillet::view {

using render::kRulerThickness;
using render::kUnitsPerInch;
using render::MappedLineTo;
using render::MappedMoveTo;
using render::MappedText;

platform::Font RulerNumberFont(int pixelsPerInchY) {
    platform::Font font;
    font.faceName = "Helv";
    // Adding half of 72 rounds to the nearest pixel: at 96 pixels per inch, 804 / 72 gives 11, so
    // the height is -11.
    font.height = -((8 * pixelsPerInchY + 36) / 72); // character height of 8 points, in pixels
    return font;
}

void PaintRulers(const ViewGeometry& view, platform::Dc& dc, const model::Rect& filter,
                 const model::Rect& client, const std::optional<model::Point>& marks) {
    const render::ViewMapping& m = view.mapping;
    if (!m.rulerShown) {
        return;
    }
    const int originX = m.originX;
    const int originY = m.originY;
    const int right = view.client.width;
    const int bottom = view.client.height;

    // The origin maps to the ruler thickness in pixels: the corner where the rulers meet.
    const render::DevicePoint corner = m.LogicalToDevice(originX, originY);
    dc.excludeClipRect({0, 0, corner.x, corner.y});

    const render::DevicePoint page = m.LogicalToDevice(view.pageWidth, view.pageHeight);
    // The edge line has to come before the exclusion, because the excluded rectangle starts at
    // page.x and contains the line itself.
    if (page.x < right) {
        dc.moveTo({page.x, 0});
        dc.lineTo({page.x, bottom});
        dc.excludeClipRect({page.x, 0, right, bottom});
    }
    if (page.y < bottom) {
        dc.moveTo({0, page.y});
        dc.lineTo({right, page.y});
        dc.excludeClipRect({0, page.y, right, bottom});
    }

    MappedMoveTo(m, dc, originX, originY);
    MappedLineTo(m, dc, client.right, originY);
    MappedMoveTo(m, dc, originX, originY);
    MappedLineTo(m, dc, originX, client.bottom);

    dc.selectFont(RulerNumberFont(m.screenPixelsPerInchY));
    // Ticks left of the origin (k < 0) would lie in the excluded corner.
    if (originY >= filter.top) {
        // Starts one tick before the origin: with originX 1000, 1000 / 90 - 1 is 10, so x begins
        // at 900. At origin 0 k begins at -1, and skipping it also keeps k % 16 a valid table
        // index.
        for (int k = originX / kRulerTickStep - 1; k * kRulerTickStep <= client.right; ++k) {
            if (k < 0) {
                continue;
            }
            const int x = k * kRulerTickStep;
            MappedMoveTo(m, dc, x, originY);
            MappedLineTo(m, dc, x, originY - kRulerTickLengths[static_cast<std::size_t>(k % 16)]);
            // Sixteen steps of 90 units make one inch, so k = 32 is x = 2880 and gets the number
            // 2.
            if (k % 16 == 0) {
                MappedText(m, dc, x + kRulerLabelOffset, originY - kRulerThickness,
                           std::to_string(x / kUnitsPerInch));
            }
        }
    }
    if (originX >= filter.left) {
        for (int k = originY / kRulerTickStep - 1; k * kRulerTickStep <= client.bottom; ++k) {
            if (k < 0) {
                continue;
            }
            const int y = k * kRulerTickStep;
            MappedMoveTo(m, dc, originX, y);
            MappedLineTo(m, dc, originX - kRulerTickLengths[static_cast<std::size_t>(k % 16)], y);
            if (k % 16 == 0) {
                MappedText(m, dc, originX - kRulerThickness, y + kRulerLabelOffset,
                           std::to_string(y / kUnitsPerInch));
            }
        }
    }

    // The marks invert what is there, so they come after everything else in the strips; inverting
    // again then brings back the finished ruler.
    if (marks) {
        DrawRulerMarks(m, dc, *marks);
    }
}

void DrawRulerMarks(const render::ViewMapping& m, platform::Dc& dc, model::Point position) {
    if (!m.rulerShown) {
        return;
    }
    dc.selectBrush(platform::Brush::solid(render::kGray));
    const render::DevicePoint p = m.LogicalToDevice(position.x, position.y);
    const int thicknessX = m.screenPixelsPerInchX * kRulerThickness / kUnitsPerInch;
    const int thicknessY = m.screenPixelsPerInchY * kRulerThickness / kUnitsPerInch;
    dc.patBlt({p.x, 0, p.x + 1, thicknessY}, platform::BlitOp::PatInvert);
    dc.patBlt({0, p.y, thicknessX, p.y + 1}, platform::BlitOp::PatInvert);
}

} // namespace quillet::view
