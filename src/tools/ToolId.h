#pragma once

#include <cstdint>

namespace quillet::tools {

// The tools of the palette, top to bottom.
enum class ToolId : std::uint16_t {
    Pointer = 0,
    Line = 1,
    Text = 2,
    Rectangle = 3,
    RoundedRect = 4,
    Circle = 5,
    Arc = 6,
    Pie = 7,
    Polygon = 8,
    Segment = 9,
    Bezier = 10,
    OpenCurve = 11,
    ClosedCurve = 12,
    ArrowHandle = 13,
};

inline constexpr int kToolCount = 14;

} // namespace quillet::tools
