#pragma once
// Selecting an object's styles into a device context before it is drawn.

namespace quillet::model {
class DrawObject;
}
namespace quillet::platform {
class Dc;
}

namespace quillet::render {

struct RenderContext;

// The object's brush (anchored at the device point of logical (0, 0) so that fills stay fixed
// to the drawing when it scrolls, unless a metafile is being recorded), then for a Text its font
// in transparent mode (the device's own font when the text's stands for nothing), for anything
// else its pen in opaque mode. A pen or brush that stands for nothing leaves the previous
// selection in place. Nothing is restored afterwards.
void SelectObjectStyle(const RenderContext& context, platform::Dc& dc, const model::DrawObject& object);

} // namespace quillet::render
