#pragma once
// Scan conversion of the raster Dc's figures into rows of pixels, in device pixels with pixel
// (x, y) centred on the integer point (x, y). No toolkit and no surface: the results go to a
// SpanSink. Every routine takes the rows and columns it may produce (the clip bounds), so
// the work stays bounded however large the figure's coordinates are.

#include "platform/DcTypes.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace quillet::platform {

// Receives [x0, x1) of row y.
class SpanSink {
public:
    virtual void span(int y, int x0, int x1) = 0;
    // The first row at or after y where further spans can still change anything; a producer may
    // pass over the rows before it.
    virtual int nextOpenRow(int y) { return y; }

protected:
    ~SpanSink() = default;
};

// Limits [x0, x1) of row y to bounds; false when nothing of it is left.
inline bool clipSpan(const Rect& bounds, int y, int& x0, int& x1) {
    if (y < bounds.top || y >= bounds.bottom) {
        return false;
    }
    x0 = std::max(x0, bounds.left);
    x1 = std::min(x1, bounds.right);
    return x0 < x1;
}

// A box [left, right) × [top, bottom) with elliptic corners of corner.width × corner.height
// pixels: corners of the box's own size make an ellipse, empty corners a rectangle.
struct RoundShape {
    Rect box;
    Size corner;

    static RoundShape rectangle(const Rect& box) { return {box, {0, 0}}; }
    static RoundShape ellipse(const Rect& box) { return {box, {box.right - box.left, box.bottom - box.top}}; }
    // The same figure w pixels further in on every side.
    RoundShape inset(int w) const;
    // The inclusive columns of row y; false when the row holds no pixel of the figure. A pixel is
    // in when the outline through the centres of the box's outermost pixels passes through or
    // around its cell, so every row and column of the box is reached.
    bool row(int y, int& x0, int& x1) const;
};

// One row of an outline band: band pixels [outer0, inner0) and (inner1, outer1], interior
// [inner0, inner1] (none when inner0 > inner1). Rows of neighbouring ring rows always touch, so
// a one-pixel outline has no gaps where it turns.
struct RingRow {
    int outer0 = 0;
    int outer1 = -1;
    int inner0 = 0;
    int inner1 = -1;
};
bool ringRow(const RoundShape& outer, int width, int y, RingRow& row);

// The part of the plane swept counterclockwise (as seen on the device, y downward) from the
// radial through start to the radial through end, about centre; equal radials sweep it all.
class Sector {
public:
    Sector(double cx, double cy, Point start, Point end);
    bool contains(double x, double y) const;
    bool full() const { return m_full; }
    double startAngle() const { return m_startAngle; }

private:
    double m_cx, m_cy;
    double m_sx, m_sy, m_ex, m_ey; // radial directions, y upward
    bool m_full;
    bool m_wide; // the sweep exceeds a half turn
    double m_startAngle;
};

// Where the radial from the box's centre through p meets the outline of ellipse(box).
Point pointOnEllipse(const Rect& box, Point p);

// Coordinates beyond this are clamped to it: far outside any surface, and small enough that the
// arithmetic below cannot overflow.
inline constexpr int kCoordinateLimit = 1 << 28;

// The pixels of a one-pixel line from a towards b, the last point b excluded, limited to bounds;
// fn(x, y, step) with step counted from a (for dash patterns).
template <class Fn> void forEachLinePixel(Point a, Point b, const Rect& bounds, Fn&& fn);

struct PointF {
    double x = 0;
    double y = 0;
};

// Fills polygons (counts[i] points each, closed implicitly) together with the alternate or
// winding rule: a pixel is in when its centre is inside; on a left or top edge counts as in,
// on a right or bottom edge as out.
void fillPolygons(std::span<const PointF> points, std::span<const int> counts, FillMode mode,
                  const Rect& bounds, SpanSink& sink);

// A line w pixels wide with round ends, as a polygon and two discs, into sink (which must
// merge overlaps, as a PixelMask or a SpanUnion does). The work is a few spans per row of the
// line within bounds, on the rows the sink leaves open.
void fillWideLine(Point a, Point b, int width, const Rect& bounds, SpanSink& sink);

// A set of pixels within bounds, for figures whose parts overlap (pie and chord outlines, wide
// lines): each pixel is painted once however often it was added.
class PixelMask final : public SpanSink {
public:
    explicit PixelMask(const Rect& bounds);
    void span(int y, int x0, int x1) override;
    void set(int x, int y) { span(y, x, x + 1); }
    bool test(int x, int y) const;
    const Rect& bounds() const { return m_bounds; }
    // fn(y, x0, x1) for every run of set pixels, top to bottom, left to right.
    template <class Fn> void forEachRun(Fn&& fn) const;

private:
    Rect m_bounds;
    int m_width = 0;
    std::vector<std::uint8_t> m_bits;
};

// ---- templates ----

template <class Fn> void forEachLinePixel(Point a, Point b, const Rect& bounds, Fn&& fn) {
    constexpr int kLimit = kCoordinateLimit;
    a = {std::clamp(a.x, -kLimit, kLimit), std::clamp(a.y, -kLimit, kLimit)};
    b = {std::clamp(b.x, -kLimit, kLimit), std::clamp(b.y, -kLimit, kLimit)};
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady;
    const long long minor = xMajor ? ady : adx;
    if (major == 0 || bounds.isEmpty()) {
        return;
    }
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorStart = xMajor ? a.x : a.y;
    const long long minorStart = xMajor ? a.y : a.x;
    // The minor offset at step k is q(k) = floor((2 k minor + major) / (2 major)): the nearest
    // pixel, halves rounding toward b's side. Only the steps whose pixel can lie within the
    // bounds on both axes are walked.
    const long long majorLo = xMajor ? bounds.left : bounds.top;
    const long long majorHi = xMajor ? bounds.right - 1 : bounds.bottom - 1;
    const long long minorLo = xMajor ? bounds.top : bounds.left;
    const long long minorHi = xMajor ? bounds.bottom - 1 : bounds.right - 1;
    long long first = majorStep > 0 ? majorLo - majorStart : majorStart - majorHi;
    long long last = majorStep > 0 ? majorHi - majorStart : majorStart - majorLo;
    first = std::max(first, 0LL);
    last = std::min(last, major - 1);
    const long long qLo = std::max(minorStep > 0 ? minorLo - minorStart : minorStart - minorHi, 0LL);
    const long long qHi = std::min(minorStep > 0 ? minorHi - minorStart : minorStart - minorLo, minor);
    if (qLo > qHi) {
        return;
    }
    if (minor > 0) {
        const auto ceilDiv = [](long long n, long long d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); };
        first = std::max(first, ceilDiv(2 * major * qLo - major, 2 * minor));
        last = std::min(last, ceilDiv(2 * major * (qHi + 1) - major, 2 * minor) - 1);
    }
    if (first > last) {
        return;
    }
    const long long denominator = 2 * major;
    const long long numerator = 2 * first * minor + major;
    long long q = numerator / denominator;
    long long r = numerator % denominator;
    for (long long k = first; k <= last; ++k) {
        const long long mj = majorStart + k * majorStep;
        const long long mn = minorStart + q * minorStep;
        const int x = static_cast<int>(xMajor ? mj : mn);
        const int y = static_cast<int>(xMajor ? mn : mj);
        fn(x, y, k);
        r += 2 * minor;
        if (r >= denominator) {
            r -= denominator;
            ++q;
        }
    }
}

template <class Fn> void PixelMask::forEachRun(Fn&& fn) const {
    const int height = m_bounds.bottom - m_bounds.top;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* bits =
            m_bits.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width);
        int x = 0;
        while (x < m_width) {
            while (x < m_width && bits[x] == 0) {
                ++x;
            }
            const int start = x;
            while (x < m_width && bits[x] != 0) {
                ++x;
            }
            if (start < x) {
                fn(m_bounds.top + row, m_bounds.left + start, m_bounds.left + x);
            }
        }
    }
}

} // namespace quillet::platform
