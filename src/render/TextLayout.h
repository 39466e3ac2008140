#pragma once
// Word-wrapped text in a box: lines break at CR LF, and where a line would not fit, after the
// last TAB, CR or space, else before the character that does not fit. A line is drawn only when
// it ends above the box's bottom edge.

#include "render/MappedPrimitives.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace quillet::render {

struct RenderContext;

// A line of wrapped text: length bytes of the text from start, drawn with its top-left corner at
// the box's left edge, y device pixels below the box's top.
struct TextLine {
    std::size_t start = 0;
    std::size_t length = 0;
    int y = 0;
};

// Lays out text in box (the layout rectangle less the offset), measured in measuring (with the
// object's font selected), and hands each line to emit as soon as it is known, top to bottom.
void LayOutWrappedText(const ViewMapping& m, platform::Dc& measuring, std::string_view text,
                       const model::Rect& box, const std::function<void(const TextLine&)>& emit);

// measuring is the context text is measured in (with the object's font selected); drawing goes
// to target. box is the layout rectangle less the offset.
void DrawWrappedText(const ViewMapping& m, platform::Dc& measuring, platform::Dc& target,
                     std::string_view text, const model::Rect& box);

} // namespace quillet::render
