#pragma once
// Drawing one object of any type, and the list walkers that draw whole lists: painting a view,
// drawing for the clipboard and export, and printing.

#include "model/Geometry.h"
#include "render/RenderContext.h"

#include <cstdint>
#include <optional>

namespace quillet::model {
class ObjectList;
}

namespace quillet::render {

// Draws the object with its stored coordinates less (dx, dy), with its selection handles in the
// screen modes.
void RenderObject(const RenderContext& context, platform::Dc& dc, const model::DrawObject& object, int dx,
                  int dy, RenderMode mode);

// Screen painting: back-most first, only objects whose bounds grown by 360 units meet the filter
// (all without one); the Text being edited in place is skipped.
void PaintObjectList(const RenderContext& context, platform::Dc& dc, int dx, int dy, RenderMode mode,
                     const model::ObjectList& list, const std::optional<model::Rect>& filter);
// Clipboard and export: everything or only the selected objects; metafile pictures only when the
// context plays them.
void DrawObjectList(const RenderContext& context, platform::Dc& dc, bool drawAll, int dx, int dy,
                    const model::ObjectList& list);
// Printing, preview and page pictures; stops before the next object once the context says it is
// cancelled. With a filter, only the top-level objects whose bounds grown by 360 units meet it,
// as painting does.
void PrintObjectList(const RenderContext& context, platform::Dc& dc, int dx, int dy,
                     const model::ObjectList& list, const std::optional<model::Rect>& filter = std::nullopt);

} // namespace quillet::render
