#pragma once
// Selection handles: 90-unit squares centred on their points, inverted (drawn twice they vanish)
// or filled gray while several objects are selected.

#include "model/Geometry.h"
#include "platform/Dc.h"
#include "render/ViewMapping.h"

namespace quillet::render {

inline constexpr int kHandleSize = 90;
inline constexpr platform::Rgb kGray{128, 128, 128};

// The eight handle positions of a rectangle in the order of the handle codes 1 to 8: left-top,
// right-top, middle-top, left-middle, right-middle, left-bottom, right-bottom, middle-bottom.
std::array<model::Point, 8> HandlePositions(const model::Rect& r);

void DrawHandle(const ViewMapping& m, platform::Dc& dc, int x, int y, bool gray);
// One pixel smaller on every side: the start and end of an Arc or Pie, polygon vertices.
void DrawPointHandle(const ViewMapping& m, platform::Dc& dc, int x, int y, bool gray);
// Two pixels larger on every side: the handles of a multiple selection.
void DrawGroupHandle(const ViewMapping& m, platform::Dc& dc, int x, int y, bool gray);
void DrawObjectHandles(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, bool gray);
void DrawGroupHandles(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, bool gray);

} // namespace quillet::render
