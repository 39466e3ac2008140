#pragma once
// The paint filter of one band of a page picture painted in bands (platform/BandedPaint.h).

#include "model/Geometry.h"
#include "platform/DcTypes.h"
#include "render/ViewMapping.h"

#include <optional>

namespace quillet::output {

// The objects band (device rows of a picture height pixels high, drawn with the output mapping m)
// needs: those within 5 pixels of its rows, as a repaint of those rows would filter them. Beyond
// the picture's top and bottom edges, and to either side, nothing is left out, as the picture
// drawn whole leaves out nothing; none for a band of every row.
std::optional<model::Rect> BandFilter(const render::ViewMapping& m, const platform::Rect& band, int height);

} // namespace quillet::output
