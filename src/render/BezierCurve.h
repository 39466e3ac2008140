#pragma once
// Points of a Bezier curve of any degree, from its control points, in double precision.

#include "model/Geometry.h"

#include <array>
#include <span>

namespace quillet::render {

struct CurvePoint {
    double x = 0;
    double y = 0;
};

inline constexpr int kBezierSegments = 20;

// The 21 points at t = 0, 0.05, …, 1 of the curve whose control points are given; all at the
// origin for an empty list. Curves of very many points may give points that are not finite.
std::array<CurvePoint, kBezierSegments + 1> BezierPoints(std::span<const model::Point> control);

} // namespace quillet::render
