#pragma once
// A text object's lines laid out once and kept with the object (TextGeometry::layoutCache); when
// the same text is drawn a second time, each line is also prepared by the device context for
// drawing again (Dc::prepareText), so later repaints of an unchanged text measure and shape
// nothing. (A text drawn only once, as in an export, costs no more than drawing it.) What was kept notes
// everything the lines depend on, the text's bytes, the font selected, the context's mapping and resolution
// and the box's size in device pixels, and is laid out again when any of them differs, so no edit needs to
// clear it. Several threads may draw the same object at once; each publishes what it laid out
// whole, atomically.

#include "model/GeometryBlocks.h"
#include "render/ViewMapping.h"

namespace quillet::platform {
class Dc;
}

namespace quillet::render {

// Draws g's text wrapped in box (g's box less the offset) into dc, measured in dc, as
// DrawWrappedText(m, dc, dc, g.text, box) would; keeps the layout when dc prepares text.
// The first drawing of a layout makes the same calls on dc as DrawWrappedText.
void DrawKeptText(const ViewMapping& m, platform::Dc& dc, const model::TextGeometry& g,
                  const model::Rect& box);

} // namespace quillet::render
