/*
 * Turns a polyline into wide lines and polygons that go to a sink. When ends and corners are both
 * round, fillStroke sends each segment to fillWideLine and needs nothing more. Otherwise each
 * segment becomes a quad from fillBand, an open line's two ends get their caps, and a second pass
 * has fillJoin close the corners between neighbouring bands. The geometry is worked in doubles
 * around pixel centres.
 */
#include "platform/PenStroke.h"

#include <array>
#include <cmath>

namespace quillet::platform {

namespace {

constexpr double kMiterLimit = 10.0; // in half widths

struct Vec {
    double x = 0;
    double y = 0;
};

// The rasteriser takes a pixel's centre at its integer coordinates.
Vec centre(Point p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// Passes one polygon as a list of one. Under the winding rule its corners may run either way
// round, so callers need not keep an orientation.
void fillPolygon(std::span<const PointF> corners, const Rect& bounds, SpanSink& sink) {
    const std::array<int, 1> counts = {static_cast<int>(corners.size())};
    fillPolygons(corners, counts, FillMode::Winding, bounds, sink);
}

// The segment's band, its ends run on by startExtra and endExtra along it.
void fillBand(Vec a, Vec b, double half, double startExtra, double endExtra, const Rect& bounds,
              SpanSink& sink) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // Without length there is no direction, and the divisions below would give NaN. Such a segment
    // leaves a mark only when startExtra is positive.
    if (length == 0) {
        if (startExtra > 0) { // a square dot
            const std::array<PointF, 4> square = {
                PointF{a.x - half, a.y - half}, PointF{a.x + half, a.y - half},
                PointF{a.x + half, a.y + half}, PointF{a.x - half, a.y + half}};
            fillPolygon(square, bounds, sink);
        }
        return;
    }
    const double ux = dx / length;
    const double uy = dy / length;
    // The direction turned by a quarter and scaled to half the width: from (0, 0) to (10, 0) with
    // half 2 it is (0, 2), so the quad's long sides lie at y = 2 and y = -2.
    const double nx = -uy * half;
    const double ny = ux * half;
    const Vec s{a.x - ux * startExtra, a.y - uy * startExtra};
    const Vec e{b.x + ux * endExtra, b.y + uy * endExtra};
    const std::array<PointF, 4> quad = {PointF{s.x + nx, s.y + ny}, PointF{e.x + nx, e.y + ny},
                                        PointF{e.x - nx, e.y - ny}, PointF{s.x - nx, s.y - ny}};
    fillPolygon(quad, bounds, sink);
}

// The corner at p where the line from a meets the line to b.
void fillJoin(Point pa, Point pp, Point pb, int width, PenJoin join, const Rect& bounds, SpanSink& sink) {
    if (join == PenJoin::Round) {
        // A wide line from a point to itself supplies the round corner.
        fillWideLine(pp, pp, width, bounds, sink);
        return;
    }
    const Vec a = centre(pa);
    const Vec p = centre(pp);
    const Vec b = centre(pb);
    const double l1 = std::hypot(p.x - a.x, p.y - a.y);
    const double l2 = std::hypot(b.x - p.x, b.y - p.y);
    if (l1 == 0 || l2 == 0) {
        return;
    }
    const Vec d1{(p.x - a.x) / l1, (p.y - a.y) / l1};
    const Vec d2{(b.x - p.x) / l2, (b.y - p.y) / l2};
    const double cross = d1.x * d2.y - d1.y * d2.x;
    // This also keeps the division by cross in the mitre away from zero.
    if (std::abs(cross) < 1e-9) {
        return; // straight on (or straight back): the bands already meet
    }
    const double half = width / 2.0;
    // The outer side is the one the line turns away from.
    const double side = cross > 0 ? -1.0 : 1.0;
    // q1 and q2 are the outer corners of the two bands at p. For (0, 0), (10, 0), (10, 10) and
    // width 4, cross is 1 and side -1, giving q1 = (10, -2) and q2 = (12, 0).
    const Vec q1{p.x - d1.y * half * side, p.y + d1.x * half * side};
    const Vec q2{p.x - d2.y * half * side, p.y + d2.x * half * side};
    if (join == PenJoin::Miter) {
        // Distance along d1 from q1 to where the two outer edges meet. In the example above t is 2
        // and the tip m is (12, -2).
        const double t = ((q2.x - q1.x) * d2.y - (q2.y - q1.y) * d2.x) / cross;
        const Vec m{q1.x + d1.x * t, q1.y + d1.y * t};
        // The tip moves away without bound as the line nears doubling back, so beyond the limit
        // control falls through to the bevel.
        if (std::hypot(m.x - p.x, m.y - p.y) <= kMiterLimit * half) {
            const std::array<PointF, 4> miter = {PointF{p.x, p.y}, PointF{q1.x, q1.y}, PointF{m.x, m.y},
                                                 PointF{q2.x, q2.y}};
            fillPolygon(miter, bounds, sink);
            return;
        }
    }
    const std::array<PointF, 3> bevel = {PointF{p.x, p.y}, PointF{q1.x, q1.y}, PointF{q2.x, q2.y}};
    fillPolygon(bevel, bounds, sink);
}

} // namespace

void fillStroke(std::span<const Point> points, bool closed, int width, PenCap cap, PenJoin join,
                const Rect& bounds, SpanSink& sink) {
    const std::size_t n = points.size();
    if (n == 0) {
        return;
    }
    if (cap == PenCap::Round && join == PenJoin::Round) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            fillWideLine(points[i], points[i + 1], width, bounds, sink);
        }
        if (closed && n > 2) {
            fillWideLine(points[n - 1], points[0], width, bounds, sink);
        }
        if (n == 1) {
            fillWideLine(points[0], points[0], width, bounds, sink);
        }
        return;
    }
    const double half = width / 2.0;
    const double extra = cap == PenCap::Square ? half : 0.0;
    // Closing adds a segment only from three points up; with two it would retrace the first. n is
    // at least 1 here, so n - 1 cannot wrap.
    const std::size_t segments = closed && n > 2 ? n : n - 1;
    if (segments == 0) {
        if (cap == PenCap::Round) {
            fillWideLine(points[0], points[0], width, bounds, sink);
        } else if (cap == PenCap::Square) {
            fillBand(centre(points[0]), centre(points[0]), half, half, half, bounds, sink);
        }
        return;
    }
    for (std::size_t i = 0; i < segments; ++i) {
        const bool first = !closed && i == 0;
        const bool last = !closed && i + 1 == segments;
        fillBand(centre(points[i]), centre(points[(i + 1) % n]), half, first ? extra : 0.0,
                 last ? extra : 0.0, bounds, sink);
        // Round caps reach this point only with corners that are not round. A lone segment is both
        // first and last, so the inner branch adds the disc at its far end.
        if (cap == PenCap::Round && (first || last)) {
            fillWideLine(points[first ? 0 : (i + 1) % n], points[first ? 0 : (i + 1) % n], width, bounds,
                         sink);
            if (first && last) {
                fillWideLine(points[1], points[1], width, bounds, sink);
            }
        }
    }
    // A closed line has a corner at every point, an open one only at points 1 to n - 2. Adding n
    // before subtracting 1 keeps the unsigned index from wrapping at i = 0.
    for (std::size_t i = closed && n > 2 ? 0 : 1; i < (closed && n > 2 ? n : n - 1); ++i) {
        fillJoin(points[(i + n - 1) % n], points[i], points[(i + 1) % n], width, join, bounds, sink);
    }
}

} // namespace quillet::platform
