#pragma once
// What every tool's feedback on the view's pixels shares: the clip to the drawing area and the
// inverting outline of the rubber bands.

#include "platform/Dc.h"

namespace quillet::tools {

class ToolView;

// Clips the context to the view's drawing area: right of and below the rulers, to the client's
// edges, so feedback never lands on a ruler.
void ClipToDrawingArea(ToolView& view, platform::Dc& dc);

// Clips the context as above and selects the rubber band's outline: every pixel it touches is
// inverted (a one-pixel black pen, the interior left alone), so drawing the same band a second
// time erases it.
void PrepareBand(ToolView& view, platform::Dc& dc);

} // namespace quillet::tools
