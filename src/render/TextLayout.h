#pragma once
// Word-wrapped text in a box: lines break at CR LF, and where a line would not fit, after the
// last TAB, CR or space, else before the character that does not fit. A line is drawn only when
// it ends above the box's bottom edge.

#include "render/MappedPrimitives.h"

#include <string_view>

namespace quillet::render {

struct RenderContext;

// measuring is the context text is measured in (with the object's font selected); drawing goes
// to target. box is the layout rectangle less the offset.
void DrawWrappedText(const ViewMapping& m, platform::Dc& measuring, platform::Dc& target,
                     std::string_view text, const model::Rect& box);

} // namespace quillet::render
