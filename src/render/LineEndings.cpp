/*
 * Computes the points of line endings with plain integer coordinates and no drawing. Arrowhead
 * builds a triangle that points right and lets RotateToDirection turn it about its tip.
 */
#include "render/LineEndings.h"

#include <cmath>

namespace quillet::render {

namespace {

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

} // namespace

int EndingSize(int penWidth) {
    return penWidth >= 45 ? 2 * penWidth : 90;
}

// y grows downward, so the y difference is reversed to get a counterclockwise angle.
EndPoint PullTowards(EndPoint p, EndPoint q, int d) {
    // When p equals q, atan2 gives 0 and p moves right by d.
    const double theta = std::atan2(static_cast<double>(p.y - q.y), static_cast<double>(q.x - p.x));
    p.x += Trunc(std::cos(theta) * d);
    p.y -= Trunc(std::sin(theta) * d);
    return p;
}

void RotateToDirection(std::array<EndPoint, 3>& points, EndPoint k, EndPoint a) {
    const double theta = std::atan2(static_cast<double>(a.y - k.y), static_cast<double>(k.x - a.x));
    if (theta == 0.0) {
        return;
    }
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    for (EndPoint& p : points) {
        // Offsets are taken from k with y pointing up, so this is the usual counterclockwise
        // rotation; k itself stays put.
        const double u = p.x - k.x;
        const double v = k.y - p.y;
        p.x = k.x + Trunc(u * c - v * s);
        p.y = k.y - Trunc(v * c + u * s);
    }
}

std::array<EndPoint, 3> Arrowhead(EndPoint tip, EndPoint from, int e) {
    // For e = 90, half is 630 / 16 = 39, so the base corners start at (-90, -39) and (-90, 39)
    // from the tip.
    const int half = 7 * e / 16;
    std::array<EndPoint, 3> points = {tip, EndPoint{tip.x - e, tip.y - half},
                                      EndPoint{tip.x - e, tip.y + half}};
    RotateToDirection(points, tip, from);
    return points;
}

std::array<EndPoint, 3> EndTriangle(int left, int top, int e) {
    return {EndPoint{left, top + e}, EndPoint{left + e / 2, top}, EndPoint{left + e, top + e}};
}

} // namespace quillet::render
