#pragma once
// Scan conversion of the raster Dc's figures into rows of pixels, in device pixels with pixel
// (x, y) centred on the integer point (x, y). No toolkit and no surface: the results go to a
// SpanSink. Every routine takes the rows and columns it may produce (the clip bounds), so
// the work stays bounded however large the figure's coordinates are.

#include "platform/DcTypes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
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

// The rows first..last of a shape, each worked out once (rows that mirror each other about the
// shape's middle once for both); rows outside that range are worked out when asked for.
class ShapeRows {
public:
    ShapeRows(const RoundShape& shape, int first, int last);
    ShapeRows(const ShapeRows&) = delete;
    ShapeRows& operator=(const ShapeRows&) = delete;
    const RoundShape& shape() const { return m_shape; }
    // As RoundShape::row.
    bool row(int y, int& x0, int& x1) const {
        const long long index = static_cast<long long>(y) - m_first;
        if (index < 0 || index >= static_cast<long long>(m_count)) {
            return m_shape.row(y, x0, x1);
        }
        return keptRow(y, x0, x1);
    }
    // The same for a row of first..last.
    bool keptRow(int y, int& x0, int& x1) const {
        assert(y >= m_first && static_cast<long long>(y) - m_first < static_cast<long long>(m_count));
        const Row& r = m_rows[static_cast<std::size_t>(y - m_first)];
        if (r.x0 > r.x1) {
            return false;
        }
        x0 = r.x0;
        x1 = r.x1;
        return true;
    }

private:
    struct Row {
        int x0;
        int x1; // x0 > x1: no pixel
    };
    // The rows first..last in whole numbers, for the sizes and places where that is exact;
    // false (nothing done) elsewhere.
    bool exactRows(int first, int last);
    RoundShape m_shape;
    int m_first = 0;
    std::size_t m_count = 0;
    // The rows of a figure of this many rows are kept within the object itself, with no
    // allocation; taller ones on the heap.
    static constexpr std::size_t kKeptInPlace = 96;
    std::array<Row, kKeptInPlace> m_inPlace;
    std::vector<Row> m_heap;
    Row* m_rows = m_inPlace.data();
};

// As ringRow, for outer's shape and its inset by the outline's width, outer holding the rows
// y - 1 to y + 1 and inner row y (inline: it runs for every row of every round figure).
inline bool ringRow(const ShapeRows& outer, const ShapeRows& inner, int y, RingRow& row) {
    if (!outer.keptRow(y, row.outer0, row.outer1)) {
        return false;
    }
    int i0 = 0;
    int i1 = -1;
    if (!inner.keptRow(y, i0, i1)) {
        row.inner0 = row.outer1 + 1;
        row.inner1 = row.outer1;
        return true;
    }
    int leftEnd = std::max(i0 - 1, row.outer0);
    int rightStart = std::min(i1 + 1, row.outer1);
    int n0 = 0;
    int n1 = 0;
    if (outer.keptRow(y - 1, n0, n1)) {
        leftEnd = std::max(leftEnd, n0 - 1);
        rightStart = std::min(rightStart, n1 + 1);
    }
    if (outer.keptRow(y + 1, n0, n1)) {
        leftEnd = std::max(leftEnd, n0 - 1);
        rightStart = std::min(rightStart, n1 + 1);
    }
    if (leftEnd + 1 > rightStart - 1) {
        row.inner0 = row.outer1 + 1;
        row.inner1 = row.outer1;
    } else {
        row.inner0 = leftEnd + 1;
        row.inner1 = rightStart - 1;
    }
    return true;
}

// A run [from, to) of columns; empty when from >= to.
struct ColumnRun {
    int from = 0;
    int to = 0;
};

// The columns x0..x1 (inclusive) where in(x) holds, for a test that changes its answer at most
// once along the row (a half-plane): a prefix or suffix of them, found by bisection.
template <class In> ColumnRun monotoneRun(int x0, int x1, In&& in) {
    if (x0 > x1) {
        return {x0, x0};
    }
    const bool first = in(x0);
    const bool last = in(x1);
    if (first == last) {
        return first ? ColumnRun{x0, x1 + 1} : ColumnRun{x0, x0};
    }
    // in(lo) == first, in(hi) == last; narrowed to neighbours.
    int lo = x0;
    int hi = x1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (in(mid) == first ? lo : hi) = mid;
    }
    return first ? ColumnRun{x0, hi} : ColumnRun{hi, x1 + 1};
}

// As monotoneRun, searching from guess (a column near where in changes its answer) outward
// instead of bisecting: a few tests where the guess is good, the same run whatever it is. guess()
// is asked only where the answer changes within the columns.
template <class Guess, class In> ColumnRun monotoneRunNearBy(int x0, int x1, Guess&& guessOf, In&& in) {
    if (x0 > x1) {
        return {x0, x0};
    }
    const bool first = in(x0);
    const bool last = in(x1);
    if (first == last) {
        return first ? ColumnRun{x0, x1 + 1} : ColumnRun{x0, x0};
    }
    // The first column where in gives last lies in (x0, x1]; guess is moved into that range
    // (a NaN goes to its start).
    const double guess = guessOf();
    int hi = x0 + 1;
    if (guess >= x1) {
        hi = x1;
    } else if (guess > x0 + 1) {
        hi = static_cast<int>(std::ceil(guess));
    }
    if (in(hi) == last) {
        while (hi - 1 > x0 && in(hi - 1) == last) {
            --hi;
        }
    } else {
        do {
            ++hi;
        } while (in(hi) != last); // in(x1) == last ends it
    }
    return first ? ColumnRun{x0, hi} : ColumnRun{hi, x1 + 1};
}

// The same with the guess given.
template <class In> ColumnRun monotoneRunNear(int x0, int x1, double guess, In&& in) {
    return monotoneRunNearBy(
        x0, x1, [guess] { return guess; }, in);
}

// The part of the plane swept counterclockwise (as seen on the device, y downward) from the
// radial through start to the radial through end, about centre; equal radials sweep it all.
class Sector {
public:
    Sector(double cx, double cy, Point start, Point end);
    bool contains(double x, double y) const;
    bool full() const { return m_full; }
    // Where the radials cut row y within the columns x0..x1 (inclusive): the columns each
    // radial's half-plane admits there, worked out once for any part of those columns.
    struct RowCut {
        ColumnRun afterStart;
        ColumnRun beforeEnd;
    };
    RowCut cut(int y, int x0, int x1) const;
    // fn(from, to) for each run [from, to) of the columns x0..x1 (inclusive) of row y that the
    // sector contains (at most two), left to right: the pixels contains() admits, found with a
    // few tests a row instead of one a pixel.
    template <class Fn> void forEachRun(int y, int x0, int x1, Fn&& fn) const {
        forEachRun(m_full ? RowCut{} : cut(y, x0, x1), x0, x1, fn);
    }
    // The same for columns x0..x1 within those of the row that cut was made for.
    template <class Fn> void forEachRun(const RowCut& cut, int x0, int x1, Fn&& fn) const;

private:
    bool afterStart(double px, double py) const { return m_sx * py - m_sy * px >= 0.0; }
    bool beforeEnd(double px, double py) const { return px * m_ey - py * m_ex >= 0.0; }

    double m_cx, m_cy;
    double m_sx, m_sy, m_ex, m_ey; // radial directions, y upward
    bool m_full;
    bool m_wide; // the sweep exceeds a half turn
};

// Where the radial from the box's centre through p meets the outline of ellipse(box).
Point pointOnEllipse(const Rect& box, Point p);

// Coordinates beyond this are clamped to it: far outside any surface, and small enough that the
// arithmetic below cannot overflow.
inline constexpr int kCoordinateLimit = 1 << 28;

// The pixels of a one-pixel line within some bounds, as a walk: count pixels from (x, y), each
// one step (majorDx, majorDy) after the last and, where the error term reaches its limit before
// the step, one (minorDx, minorDy) further. The first pixel is step first along the line.
struct LineWalk {
    int x = 0;
    int y = 0;
    int majorDx = 0;
    int majorDy = 0;
    int minorDx = 0;
    int minorDy = 0;
    long long count = 0;
    long long first = 0;
    long long error = 0;
    long long increment = 0;
    long long limit = 1;
    // The last pixel.
    Point end() const;
};

// The walk of a one-pixel line from a towards b, the last point b excluded, limited to bounds;
// none when no pixel of it lies within them.
std::optional<LineWalk> lineWalk(Point a, Point b, const Rect& bounds);

// The walk's pixels in order: fn(x, y, step), step counted from the line's start.
template <class Fn> void forEachWalkPixel(const LineWalk& walk, Fn&& fn);
// The same pixels as offsets y * stride + x into a surface: fn(offset).
template <class Fn> void forEachWalkOffset(const LineWalk& walk, std::ptrdiff_t stride, Fn&& fn);
// The pixels of lineWalk(a, b, bounds) in order; fn(x, y, step) with step counted from a (for
// dash patterns).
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
    // fn(x0, x1) for every run of [from, to) in row y whose pixels are not set, left to right.
    template <class Fn> void forEachClearRun(int y, int from, int to, Fn&& fn) const;

private:
    static constexpr std::uint64_t kEightSet = 0x0101010101010101u;
    static std::uint64_t eightBytes(const std::uint8_t* p) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    Rect m_bounds;
    int m_width = 0;
    std::vector<std::uint8_t> m_bits;
};

// ---- templates ----

inline std::optional<LineWalk> lineWalk(Point a, Point b, const Rect& bounds) {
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
        return std::nullopt;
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
        return std::nullopt;
    }
    if (minor > 0) {
        const auto ceilDiv = [](long long n, long long d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); };
        first = std::max(first, ceilDiv(2 * major * qLo - major, 2 * minor));
        last = std::min(last, ceilDiv(2 * major * (qHi + 1) - major, 2 * minor) - 1);
    }
    if (first > last) {
        return std::nullopt;
    }
    LineWalk walk;
    walk.limit = 2 * major;
    walk.increment = 2 * minor;
    const long long numerator = 2 * first * minor + major;
    const long long q = numerator / walk.limit;
    walk.error = numerator % walk.limit + walk.increment;
    const long long mj = majorStart + first * majorStep;
    const long long mn = minorStart + q * minorStep;
    walk.x = static_cast<int>(xMajor ? mj : mn);
    walk.y = static_cast<int>(xMajor ? mn : mj);
    walk.majorDx = xMajor ? majorStep : 0;
    walk.majorDy = xMajor ? 0 : majorStep;
    walk.minorDx = xMajor ? 0 : minorStep;
    walk.minorDy = xMajor ? minorStep : 0;
    walk.count = last - first + 1;
    walk.first = first;
    return walk;
}

inline Point LineWalk::end() const {
    const long long steps = count - 1;
    const long long minorSteps = (error - increment + steps * increment) / limit;
    return {static_cast<int>(x + steps * majorDx + minorSteps * minorDx),
            static_cast<int>(y + steps * majorDy + minorSteps * minorDy)};
}

template <class Fn> void forEachWalkPixel(const LineWalk& walk, Fn&& fn) {
    int x = walk.x;
    int y = walk.y;
    long long error = walk.error;
    const long long end = walk.first + walk.count;
    for (long long k = walk.first; k < end; ++k) {
        fn(x, y, k);
        x += walk.majorDx;
        y += walk.majorDy;
        if (error >= walk.limit) {
            error -= walk.limit;
            x += walk.minorDx;
            y += walk.minorDy;
        }
        error += walk.increment;
    }
}

template <class Fn> void forEachWalkOffset(const LineWalk& walk, std::ptrdiff_t stride, Fn&& fn) {
    const std::ptrdiff_t majorStep = static_cast<std::ptrdiff_t>(walk.majorDy) * stride + walk.majorDx;
    const std::ptrdiff_t minorStep = static_cast<std::ptrdiff_t>(walk.minorDy) * stride + walk.minorDx;
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(walk.y) * stride + walk.x;
    long long error = walk.error;
    for (long long k = 0; k < walk.count; ++k) {
        fn(at);
        at += majorStep;
        if (error >= walk.limit) {
            error -= walk.limit;
            at += minorStep;
        }
        error += walk.increment;
    }
}

template <class Fn> void forEachLinePixel(Point a, Point b, const Rect& bounds, Fn&& fn) {
    if (const std::optional<LineWalk> walk = lineWalk(a, b, bounds)) {
        forEachWalkPixel(*walk, fn);
    }
}

template <class Fn> void Sector::forEachRun(const RowCut& cut, int x0, int x1, Fn&& fn) const {
    if (x0 > x1) {
        return;
    }
    if (m_full) {
        fn(x0, x1 + 1);
        return;
    }
    // Each half-plane test is linear in x, and its rounded value never reverses its order, so
    // the columns it admits are a prefix or suffix of the row, and of any part of it.
    const auto within = [x0, x1](const ColumnRun& r) {
        const int from = std::max(r.from, x0);
        const int to = std::min(r.to, x1 + 1);
        return from < to ? ColumnRun{from, to} : ColumnRun{x0, x0};
    };
    const ColumnRun a = within(cut.afterStart);
    const ColumnRun b = within(cut.beforeEnd);
    if (!m_wide) {
        const int from = std::max(a.from, b.from);
        const int to = std::min(a.to, b.to);
        if (from < to) {
            fn(from, to);
        }
        return;
    }
    const bool aEmpty = a.from >= a.to;
    const bool bEmpty = b.from >= b.to;
    if (aEmpty || bEmpty) {
        if (!aEmpty) {
            fn(a.from, a.to);
        } else if (!bEmpty) {
            fn(b.from, b.to);
        }
        return;
    }
    if (std::max(a.from, b.from) <= std::min(a.to, b.to)) { // touching or overlapping: one run
        fn(std::min(a.from, b.from), std::max(a.to, b.to));
    } else if (a.from < b.from) {
        fn(a.from, a.to);
        fn(b.from, b.to);
    } else {
        fn(b.from, b.to);
        fn(a.from, a.to);
    }
}

template <class Fn> void PixelMask::forEachClearRun(int y, int from, int to, Fn&& fn) const {
    if (from >= to) {
        return;
    }
    // Outside the bounds nothing is set.
    const int lo = std::max(from, m_bounds.left);
    const int hi = std::min(to, m_bounds.right);
    if (y < m_bounds.top || y >= m_bounds.bottom || lo >= hi) {
        fn(from, to);
        return;
    }
    const std::uint8_t* bits =
        m_bits.data() + static_cast<std::size_t>(y - m_bounds.top) * static_cast<std::size_t>(m_width);
    const int left = m_bounds.left;
    int start = from;
    for (int x = lo; x < hi; ++x) {
        // Clear pixels eight at a time.
        while (x + 8 <= hi && eightBytes(bits + (x - left)) == 0) {
            x += 8;
        }
        if (x < hi && bits[x - left] != 0) {
            if (start < x) {
                fn(start, x);
            }
            start = x + 1;
        }
    }
    if (start < to) {
        fn(start, to);
    }
}

template <class Fn> void PixelMask::forEachRun(Fn&& fn) const {
    const int height = m_bounds.bottom - m_bounds.top;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* bits =
            m_bits.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width);
        int x = 0;
        while (x < m_width) {
            // Eight pixels at a time while they are all clear or all set.
            while (x + 8 <= m_width && eightBytes(bits + x) == 0) {
                x += 8;
            }
            while (x < m_width && bits[x] == 0) {
                ++x;
            }
            const int start = x;
            while (x + 8 <= m_width && eightBytes(bits + x) == kEightSet) {
                x += 8;
            }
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
