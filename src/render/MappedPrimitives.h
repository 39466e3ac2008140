#pragma once
// The drawing calls of the renderers: logical points (already less the offset) are mapped one at
// a time and the device context is called with device pixels. Rectangles are the model's, in
// LogicalUnits; their right and bottom edges are inclusive, so the figures get right + 1 and
// bottom + 1.

#include "model/Geometry.h"
#include "platform/Dc.h"
#include "render/ViewMapping.h"

#include <span>
#include <string_view>

namespace quillet::render {

platform::Point Mapped(const ViewMapping& m, int x, int y);

void MappedRectangle(const ViewMapping& m, platform::Dc& dc, const model::Rect& r);
void MappedEllipse(const ViewMapping& m, platform::Dc& dc, const model::Rect& r);
void MappedRoundRect(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, int cornerWidth,
                     int cornerHeight);
void MappedArc(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, int sx, int sy, int ex, int ey);
void MappedPie(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, int sx, int sy, int ex, int ey);
void MappedMoveTo(const ViewMapping& m, platform::Dc& dc, int x, int y);
void MappedLineTo(const ViewMapping& m, platform::Dc& dc, int x, int y);
void MappedText(const ViewMapping& m, platform::Dc& dc, int x, int y, std::string_view text);
void MappedFill(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, const platform::Brush& brush);
void MappedInvert(const ViewMapping& m, platform::Dc& dc, const model::Rect& r);

} // namespace quillet::render
