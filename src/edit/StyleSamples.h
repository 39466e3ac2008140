#pragma once
// The owner-drawn samples of the style dialogs, drawn through a Dc on the sample's own pixels (one
// logical unit is one pixel, the item's top-left at (0, 0)) with the very pens and brushes the
// renderer realises for the same style, so a sample looks as the objects will.

#include "model/StyleEntries.h"
#include "platform/DcTypes.h"

#include <cstdint>

namespace quillet::platform {
class Dc;
}

namespace quillet::edit {

// A fill swatch: the item outlined with the default pen over white, then the item again with
// the hatch (0 solid, 1 to 6 the hatches) in the colour, in transparent mode so hatch lines lie
// over white.
void DrawFillSwatch(platform::Dc& dc, platform::Size item, std::uint16_t hatch, platform::Rgb colour);

// A line-style sample: a horizontal line across the item at its vertical middle with the pen of
// the style (dash 0 to 4, width in LogicalUnits) as it is realised at pixelsPerInchY.
void DrawDashSample(platform::Dc& dc, platform::Size item, std::uint16_t dash, std::uint16_t width,
                    platform::Rgb colour, int pixelsPerInchY);

// A line-ending sample (code 0 to 8): a base line with the ending's figures 1/16 inch wide at
// pixelsPerInchY, at both ends or (code 8) at the right end only.
void DrawEndingSample(platform::Dc& dc, platform::Size item, int code, int pixelsPerInchY);

} // namespace quillet::edit
