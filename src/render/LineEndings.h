#pragma once
// The geometry of line endings: their size, the shortening of a line inside its arrowheads and
// the arrowhead triangles. Double precision where angles are involved, truncated toward zero.

#include <array>

namespace quillet::render {

struct EndPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const EndPoint&, const EndPoint&) = default;
};

enum class EndingCode {
    None = 0,
    HollowSquare = 1,
    FilledSquare = 2,
    HollowCircle = 3,
    FilledCircle = 4,
    HollowTriangle = 5,
    FilledTriangle = 6,
    ArrowBoth = 7,
    ArrowSecond = 8,
};

// 2 × the pen width when that is at least 45 units, else 90.
int EndingSize(int penWidth);

// P moved towards Q by d.
EndPoint PullTowards(EndPoint p, EndPoint q, int d);

// Points turned about centre k to the direction from a to k; unchanged when that angle is 0.
void RotateToDirection(std::array<EndPoint, 3>& points, EndPoint k, EndPoint a);

// The arrowhead with its tip at tip, pointing away from from; e is the ending size.
std::array<EndPoint, 3> Arrowhead(EndPoint tip, EndPoint from, int e);

// The triangle of an upright-triangle ending in the end box (left, top) of side e.
std::array<EndPoint, 3> EndTriangle(int left, int top, int e);

} // namespace quillet::render
