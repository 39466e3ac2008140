#pragma once
// Wide lines with the ends and corners a pen asks for: round (the default), square (the line
// runs on by half its width) or flat ends; round, bevelled or mitred corners (a mitre longer
// than ten half widths is bevelled, as the platform limits it). Round ends and corners are the
// rasteriser's own wide line, pixel for pixel.

#include "platform/DcTypes.h"
#include "platform/Rasteriser.h"

#include <span>

namespace quillet::platform {

// The polyline through device points (back to the first when closed), width pixels wide, into
// sink (which must merge overlaps); each segment of an open line ends as the pen's caps say only
// at the line's two ends, and meets the next as its join says.
void fillStroke(std::span<const Point> points, bool closed, int width, PenCap cap, PenJoin join,
                const Rect& bounds, SpanSink& sink);

} // namespace quillet::platform
