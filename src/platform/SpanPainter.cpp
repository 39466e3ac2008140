#include "platform/SpanPainter.h"

#include <algorithm>

namespace quillet::platform {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Taken wide: a brush origin may lie anywhere in the int range.
int floorMod(long long v, int m) {
    const auto r = static_cast<int>(v % m);
    return r < 0 ? r + m : r;
}

// Calls fn with a function object (source, destination) -> result for the operation, so the
// per-pixel loops below are compiled once per operation.
template <class Fn> void withRasterOp(RasterOp op, Fn&& fn) {
    using U = std::uint32_t;
    switch (op) {
    case RasterOp::Black:
        fn([](U, U) { return U{0}; });
        break;
    case RasterOp::NotMergePen:
        fn([](U s, U d) { return ~(s | d); });
        break;
    case RasterOp::MaskNotPen:
        fn([](U s, U d) { return ~s & d; });
        break;
    case RasterOp::NotCopyPen:
        fn([](U s, U) { return ~s; });
        break;
    case RasterOp::MaskPenNot:
        fn([](U s, U d) { return s & ~d; });
        break;
    case RasterOp::Not:
        fn([](U, U d) { return ~d; });
        break;
    case RasterOp::XorPen:
        fn([](U s, U d) { return s ^ d; });
        break;
    case RasterOp::NotMaskPen:
        fn([](U s, U d) { return ~(s & d); });
        break;
    case RasterOp::MaskPen:
        fn([](U s, U d) { return s & d; });
        break;
    case RasterOp::NotXorPen:
        fn([](U s, U d) { return ~(s ^ d); });
        break;
    case RasterOp::Nop:
        break;
    case RasterOp::MergeNotPen:
        fn([](U s, U d) { return ~s | d; });
        break;
    case RasterOp::CopyPen:
        fn([](U s, U) { return s; });
        break;
    case RasterOp::MergePenNot:
        fn([](U s, U d) { return s | ~d; });
        break;
    case RasterOp::MergePen:
        fn([](U s, U d) { return s | d; });
        break;
    case RasterOp::White:
        fn([](U, U) { return kRgbMask; });
        break;
    }
}

} // namespace

bool onHatchLine(Hatch hatch, int x, int y, Point origin, int scale) {
    const int period = 8 * scale;
    const int fx = floorMod(static_cast<long long>(x) - origin.x, period);
    const int fy = floorMod(static_cast<long long>(y) - origin.y, period);
    const bool horizontal = fy < scale;
    const bool vertical = fx < scale;
    const bool forward = floorMod(fx - fy, period) < scale;  // "\": down to the right
    const bool backward = floorMod(fx + fy, period) < scale; // "/": up to the right
    switch (hatch) {
    case Hatch::Horizontal:
        return horizontal;
    case Hatch::Vertical:
        return vertical;
    case Hatch::ForwardDiagonal:
        return forward;
    case Hatch::BackDiagonal:
        return backward;
    case Hatch::Cross:
        return horizontal || vertical;
    case Hatch::DiagonalCross:
        return forward || backward;
    }
    return false;
}

SpanPainter::SpanPainter(std::uint32_t* bits, int stride, int width, int height)
    : m_bits(bits), m_stride(stride), m_width(width), m_height(height) {
    setClip({Rect{0, 0, width, height}});
}

void SpanPainter::setClip(std::vector<Rect> rects) {
    m_clip.clear();
    m_bounds = {};
    bool first = true;
    for (Rect r : rects) {
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, m_width);
        r.bottom = std::min(r.bottom, m_height);
        if (r.isEmpty()) {
            continue;
        }
        m_clip.push_back(r);
        if (first) {
            m_bounds = r;
            first = false;
        } else {
            m_bounds = {std::min(m_bounds.left, r.left), std::min(m_bounds.top, r.top),
                        std::max(m_bounds.right, r.right), std::max(m_bounds.bottom, r.bottom)};
        }
    }
}

bool SpanPainter::visible(int x, int y) const {
    return std::any_of(m_clip.begin(), m_clip.end(), [x, y](const Rect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

void SpanPainter::fill(int y, int x0, int x1, const Paint& paint) {
    if (y < m_bounds.top || y >= m_bounds.bottom || paint.op == RasterOp::Nop) {
        return;
    }
    for (const Rect& r : m_clip) {
        if (y < r.top || y >= r.bottom) {
            continue;
        }
        const int a = std::max(x0, r.left);
        const int b = std::min(x1, r.right);
        if (a < b) {
            paintRun(y, a, b, paint);
        }
    }
}

void SpanPainter::paintRun(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* const row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
    if (paint.pattern != nullptr) {
        paintPatternRun(row, y, x0, x1, paint);
        return;
    }
    if (!paint.hatched) {
        withRasterOp(paint.op, [&](auto op) {
            const std::uint32_t s = paint.colour;
            for (int x = x0; x < x1; ++x) {
                row[x] = (op(s, row[x]) & kRgbMask) | kOpaque;
            }
        });
        return;
    }
    // The pattern's cell is worked out once per hatch and scale, as hatch fills are the bulk of
    // a typical frame; each pixel then only looks up its phase.
    const int scale = std::clamp(paint.scale, 1, kMaxHatchScale);
    const int period = 8 * scale;
    if (m_tileHatch != paint.hatch || m_tileScale != scale) {
        m_tile.resize(static_cast<std::size_t>(period) * static_cast<std::size_t>(period));
        for (int fy = 0; fy < period; ++fy) {
            for (int fx = 0; fx < period; ++fx) {
                m_tile[static_cast<std::size_t>(fy * period + fx)] =
                    onHatchLine(paint.hatch, fx, fy, {0, 0}, scale) ? 0xFFFFFFFFu : 0u;
            }
        }
        m_tileHatch = paint.hatch;
        m_tileScale = scale;
    }
    const std::uint32_t* const phases =
        m_tile.data() + floorMod(static_cast<long long>(y) - paint.origin.y, period) * period;
    const int fx0 = floorMod(static_cast<long long>(x0) - paint.origin.x, period);
    const std::uint32_t fg = paint.colour;
    const std::uint32_t flip = paint.colour ^ paint.background;
    withRasterOp(paint.op, [&](auto op) {
        int fx = fx0;
        if (paint.opaque) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t source = paint.background ^ (flip & phases[fx]);
                row[x] = (op(source, row[x]) & kRgbMask) | kOpaque;
                if (++fx == period) {
                    fx = 0;
                }
            }
            return;
        }
        for (int x = x0; x < x1; ++x) {
            if (phases[fx] != 0) {
                row[x] = (op(fg, row[x]) & kRgbMask) | kOpaque;
            }
            if (++fx == period) {
                fx = 0;
            }
        }
    });
}

void SpanPainter::paintPatternRun(std::uint32_t* row, int y, int x0, int x1, const Paint& paint) {
    const BrushPattern& pattern = *paint.pattern;
    if (pattern.width <= 0 || pattern.height <= 0) {
        return;
    }
    const std::uint32_t* const line =
        pattern.pixels.data() +
        static_cast<std::ptrdiff_t>(floorMod(static_cast<long long>(y) - paint.origin.y, pattern.height)) *
            pattern.width;
    const std::uint32_t colours[2] = {paint.colour, paint.background};
    withRasterOp(paint.op, [&](auto op) {
        int fx = floorMod(static_cast<long long>(x0) - paint.origin.x, pattern.width);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t source = pattern.twoColour ? colours[line[fx] & 1u] : line[fx];
            row[x] = (op(source, row[x]) & kRgbMask) | kOpaque;
            if (++fx == pattern.width) {
                fx = 0;
            }
        }
    });
}

} // namespace quillet::platform
