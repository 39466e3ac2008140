#pragma once
// The rulers along the top and left edges of a view: ticks every 1/16 inch, inch numbers, the
// rulers' inner edges, the page edges with nothing painted beyond them, and the ruler position
// marks that follow the mouse. All drawing is in device pixels through the Dc's default mapping.

#include "model/Geometry.h"
#include "platform/Dc.h"
#include "view/ViewGeometry.h"

#include <array>
#include <optional>

namespace quillet::view {

inline constexpr int kRulerTickStep = 90;
inline constexpr int kRulerLabelOffset = 45;
// The length of tick k is entry k mod 16: the full strip at every inch, 288 at the half inch, 216
// at the quarters, 144 at the eighths, 72 at the sixteenths.
inline constexpr std::array<int, 16> kRulerTickLengths{360, 72, 144, 72, 216, 72, 144, 72,
                                                       288, 72, 144, 72, 216, 72, 144, 72};

// The font of the inch numbers: Helv 8 points, aliased like every font of the platform.
platform::Font RulerNumberFont(int pixelsPerInchY);

// The ruler steps of a repaint, for a view whose rulers are shown (nothing otherwise). filter is
// the area being repainted in LogicalUnits (the strips are drawn only when it reaches them),
// client the client area in LogicalUnits. Leaves dc clipped so that the corner where the rulers
// meet and everything beyond the page edges stay unpainted. marks, when given, is the position
// the ruler marks show.
void PaintRulers(const ViewGeometry& view, platform::Dc& dc, const model::Rect& filter,
                 const model::Rect& client, const std::optional<model::Point>& marks);

// The ruler position marks at the logical position: one pixel across the top strip at its x and
// one across the left strip at its y, inverted with the gray brush, so drawing them twice
// restores the pixels. Nothing without rulers.
void DrawRulerMarks(const render::ViewMapping& mapping, platform::Dc& dc, model::Point position);

} // namespace quillet::view
