#pragma once
// The fourteen 32 × 32 pictures of the tool palette, one per tool in palette order. Drawn by our
// own code once, on first use, and shared by every palette: black figures on white, without
// antialiasing, so that the inverted active cell reads as white on black.

#include "tools/ToolId.h"

#include <QImage>

namespace quillet::shell {

inline constexpr int kToolIconSize = 32;

const QImage& ToolIcon(tools::ToolId tool);

} // namespace quillet::shell
