#pragma once
// The drawing calls of the renderers: logical points (already less the offset) are mapped one at
// a time and the device context is called with device pixels. Stored right and bottom edges are
// inclusive, so the figures get right + 1 and bottom + 1.

#include "platform/Dc.h"
#include "render/ViewMapping.h"

#include <span>
#include <string_view>

namespace quillet::render {

struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

platform::Point Mapped(const ViewMapping& m, int x, int y);

void MappedRectangle(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r);
void MappedEllipse(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r);
void MappedRoundRect(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r, int cornerWidth,
                     int cornerHeight);
void MappedArc(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r, int sx, int sy, int ex, int ey);
void MappedPie(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r, int sx, int sy, int ex, int ey);
void MappedMoveTo(const ViewMapping& m, platform::Dc& dc, int x, int y);
void MappedLineTo(const ViewMapping& m, platform::Dc& dc, int x, int y);
void MappedText(const ViewMapping& m, platform::Dc& dc, int x, int y, std::string_view text);
void MappedFill(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r, const platform::Brush& brush);
void MappedInvert(const ViewMapping& m, platform::Dc& dc, const LogicalRect& r);

} // namespace quillet::render
