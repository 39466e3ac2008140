/*
 * Paints runs, rectangles and lines into a surface of 32-bit pixels, in plain colours, hatches or
 * patterns combined by a raster operation. setClip keeps only rectangles inside the surface, and
 * the writing code relies on this: runs are cut to a clip rectangle first and then stored without
 * further bounds checks. paintRun passes patterns to paintPatternRun and hatches to paintHatchRun.
 * Hatches draw on two caches, masks from hatchCell and finished colours from colouredRow, whose
 * pointers hold only until the entry is replaced. Each pixel painted ends with its top byte at
 * 0xFF.
 */
#include "platform/SpanPainter.h"

#include <algorithm>
#include <cstring>

namespace quillet::platform {

namespace {

// Operations such as Not change the top byte too, so results are cut with kRgbMask and then joined
// with kOpaque: Not turns 0xFF102030 into 0x00EFDFCF, which is stored as 0xFFEFDFCF.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Taken wide: a brush origin may lie anywhere in the int range.
int floorMod(long long v, int m) {
    if ((m & (m - 1)) == 0) { // a power of two, as most hatch cells are: no division
        // Masking rounds towards the floor for negative values as well: -3 & 7 is 5, the same
        // phase as pixel 5.
        return static_cast<int>(v & (m - 1));
    }
    // The remainder takes the sign of v, so a negative one is moved up by a period: -3 % 24 is -3
    // and becomes 21.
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
    // fn is not called at all, so a caller's whole loop is skipped and the pixels stay as they
    // are.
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
        // The colour bits are enough, as the loops that use the result set the top byte
        // themselves.
        fn([](U, U) { return kRgbMask; });
        break;
    }
}

// Writes count pixels from out on, cell after cell of period pixels (a multiple of 8) from cell,
// eight pixels at a time. A cell repeated to at least twice its period (periodic) also gives
// the run's last eight pixels at once, over some already written with the same pixels.
[[gnu::always_inline]] inline void tileCells(std::uint32_t* out, int count, const std::uint32_t* cell,
                                             int period, bool periodic) {
    int k = 0;
    if (period == 8) {
        // The usual cell: the same eight pixels over and over, held apart from the surface so they
        // are read once, sixteen pixels a step.
        std::uint32_t eight[8];
        std::memcpy(eight, cell, sizeof eight);
        for (; k + 16 <= count; k += 16) {
            std::memcpy(out + k, eight, sizeof eight);
            std::memcpy(out + k + 8, eight, sizeof eight);
        }
        if (k + 8 <= count) {
            std::memcpy(out + k, eight, sizeof eight);
            k += 8;
        }
    }
    // Does nothing more for a period of 8, which the block above has brought to fewer than eight
    // pixels. For longer cells phase must land exactly on period to wrap, which is why the period
    // has to be a multiple of 8.
    for (int phase = 0; k + 8 <= count; k += 8) {
        std::memcpy(out + k, cell + phase, 8 * sizeof(std::uint32_t));
        phase = phase + 8 == period ? 0 : phase + 8;
    }
    if (k < count && periodic && count >= 8) {
        // With count 29 and period 8, pixels 0 to 23 are done and last is 21: eight pixels from
        // phase 5 of the cell cover 21 to 28, the first three of them a second time with the same
        // values.
        const int last = count - 8;
        std::memcpy(out + last, cell + floorMod(last, period), 8 * sizeof(std::uint32_t));
        return;
    }
    // Left for runs shorter than eight pixels and for cells held only once, where a block of eight
    // could read past the end of the cell.
    for (; k < count; ++k) {
        out[k] = cell[floorMod(k, period)];
    }
}

// As tileCells, setting colour where the cell's mask is all ones and keeping the pixel where it
// is zero.
void maskCells(std::uint32_t* out, int count, const std::uint32_t* mask, std::uint32_t colour, int period) {
    const auto eight = [colour](std::uint32_t* o, const std::uint32_t* m) {
        for (int j = 0; j < 8; ++j) {
            o[j] = (o[j] & ~m[j]) | (colour & m[j]);
        }
    };
    // Takes whole periods first, so the index into mask starts again at 0 for each. What remains
    // is shorter than a period and needs no wrap below.
    for (; count >= period; out += period, count -= period) {
        for (int k = 0; k < period; k += 8) {
            eight(out + k, mask + k);
        }
    }
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        eight(out + k, mask + k);
    }
    for (; k < count; ++k) {
        out[k] = (out[k] & ~mask[k]) | (colour & mask[k]);
    }
}

} // namespace

// Finds the pixel's place in a cell of 8 * scale pixels counted from the origin, where a line is
// scale pixels thick. With scale 1 and origin 0 0, pixel 11 3 has phases 3 and 3, a difference of
// 0, and lies on ForwardDiagonal; pixel 3 5 has a sum of 8, which wraps to 0, and lies on
// BackDiagonal.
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

// Keeps the pointer and copies no pixels, so the surface must outlive the painter's use of it.
// stride counts pixels, not bytes, as it is added to a pointer to 32-bit values. The clip starts
// as the whole surface.
SpanPainter::SpanPainter(std::uint32_t* bits, int stride, int width, int height)
    : m_bits(bits), m_stride(stride), m_width(width), m_height(height) {
    setClip({Rect{0, 0, width, height}});
}

// Cuts each rectangle to the surface, drops those left empty and keeps a box around the rest for
// quick rejection. If none is left, fillClipped paints nothing. The rectangles are not merged, so
// pass ones that do not overlap: a run crosses a shared pixel once for each, and a second XorPen
// would undo the first.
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
        // The first rectangle becomes the box outright; joined with an all-zero box it would
        // stretch the bounds to the surface's corner.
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
        // Right and bottom edges lie outside, so rectangles that touch share no pixel.
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

// Paints row y from x0 up to but not including x1, once for each clip rectangle it meets. The test
// against m_bounds spares the walk over the list for rows that miss them all.
void SpanPainter::fillClipped(int y, int x0, int x1, const Paint& paint) {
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

void SpanPainter::fillRect(const Rect& rect, const Paint& paint) {
    if (m_clip.size() == 1 && !paint.hatched && paint.pattern == nullptr && paint.op == RasterOp::CopyPen) {
        // One clip rectangle and a plain colour: row after row of the same stores.
        const Rect& c = m_clip.front();
        const int left = std::max(rect.left, c.left);
        const int right = std::min(rect.right, c.right);
        const int top = std::max(rect.top, c.top);
        const int bottom = std::min(rect.bottom, c.bottom);
        const std::uint32_t colour = (paint.colour & kRgbMask) | kOpaque;
        // left < right is part of the loop test so that a rectangle beside the clip paints no row
        // instead of passing a negative count to fillPixels.
        for (int y = top; left < right && y < bottom; ++y) {
            std::uint32_t* const row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
            fillPixels(row + left, right - left, colour);
        }
        return;
    }
    const int scale = std::clamp(paint.scale, 1, kMaxHatchScale);
    const int period = 8 * scale;
    if (m_clip.size() == 1 && paint.hatched && paint.pattern == nullptr && paint.op == RasterOp::CopyPen &&
        paint.opaque && period <= kMaxColouredPeriod) {
        // One clip rectangle and an opaque hatch: each row whole cells of its row of the brush's
        // coloured cell, as paintHatchRun paints it, the cell found once for the rectangle.
        const Rect& c = m_clip.front();
        const int left = std::max(rect.left, c.left);
        const int right = std::min(rect.right, c.right);
        const int top = std::max(rect.top, c.top);
        const int bottom = std::min(rect.bottom, c.bottom);
        if (left >= right || top >= bottom) {
            return;
        }
        // The difference is taken in long long as it may leave the int range. With left 3, origin
        // 10 and period 8 it is -7, which is phase 1.
        const int fx0 = floorMod(static_cast<long long>(left) - paint.origin.x, period);
        int phaseRow = floorMod(static_cast<long long>(top) - paint.origin.y, period);
        // Asks for row 0 and lets the loop add the rows. The pointer stays good throughout, as
        // nothing in the loop asks for another coloured cell.
        const std::uint32_t* const cell = colouredRow(paint, scale, 0);
        const auto width = static_cast<std::ptrdiff_t>(3 * period);
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* const row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
            tileCells(row + left, right - left, cell + phaseRow * width + fx0, period, true);
            phaseRow = phaseRow + 1 == period ? 0 : phaseRow + 1;
        }
        return;
    }
    // Only the rows are cut here, to the box around the clip; the left and right edges are passed
    // on as given.
    const int top = std::max(rect.top, m_bounds.top);
    const int bottom = std::min(rect.bottom, m_bounds.bottom);
    for (int y = top; y < bottom; ++y) {
        fill(y, rect.left, rect.right, paint);
    }
}

// Looks at the two ends only, relying on a walk staying inside the box they span. The added 1 is
// there because right and bottom are exclusive: with right at 100 the largest x may be 99. More
// than one clip rectangle always gives false, even if one of them holds the whole line.
bool SpanPainter::withinClip(const LineWalk& walk) const {
    const Point end = walk.end();
    return m_clip.size() == 1 && std::min(walk.x, end.x) >= m_clip[0].left &&
           std::min(walk.y, end.y) >= m_clip[0].top && std::max(walk.x, end.x) + 1 <= m_clip[0].right &&
           std::max(walk.y, end.y) + 1 <= m_clip[0].bottom;
}

void SpanPainter::fillLine(const LineWalk& walk, const Paint& paint) {
    if (walk.count <= 0 || paint.op == RasterOp::Nop) {
        return;
    }
    // Hatches and patterns depend on a pixel's x and y, which the walk by offsets below does not
    // give, so they take this way even inside the clip.
    if (!withinClip(walk) || paint.hatched || paint.pattern != nullptr) {
        // Pixel by pixel through the clip.
        forEachWalkPixel(walk, [&](int x, int y, long long) { fill(y, x, x + 1, paint); });
        return;
    }
    // Every pixel lies within the one clip rectangle: straight into the surface, the raster
    // operation chosen once for the line.
    const std::uint32_t s = paint.colour;
    withRasterOp(paint.op, [&](auto op) {
        forEachWalkOffset(walk, m_stride,
                          [&](std::ptrdiff_t at) { m_bits[at] = (op(s, m_bits[at]) & kRgbMask) | kOpaque; });
    });
}

// on tells pixel by pixel whether pen or gap paints, starting at entry phase and wrapping at the
// end: {true, true, false} from phase 2 gives one gap pixel, then two of the pen. A null gap
// leaves its pixels alone. phase is a copy, so a caller that continues the dashes on another line
// must work out the next start itself.
void SpanPainter::fillPatternedLine(const LineWalk& walk, std::span<const bool> on, std::size_t phase,
                                    const Paint& pen, const Paint* gap) {
    if (walk.count <= 0 || on.empty() || phase >= on.size()) {
        return;
    }
    const auto plain = [](const Paint& p) {
        return p.op == RasterOp::CopyPen && !p.hatched && p.pattern == nullptr;
    };
    const auto next = [&] { phase = phase + 1 == on.size() ? 0 : phase + 1; };
    if (!withinClip(walk) || !plain(pen) || (gap != nullptr && !plain(*gap))) {
        // Pixel by pixel through the clip.
        forEachWalkPixel(walk, [&](int x, int y, long long) {
            if (on[phase]) {
                fillPixel(x, y, pen);
            } else if (gap != nullptr) {
                fillPixel(x, y, *gap);
            }
            // Advances for pixels outside the clip as well, so the dashes keep their place on the
            // line whatever the clip is.
            next();
        });
        return;
    }
    // Every pixel lies within the one clip rectangle and both colours are plain: straight into
    // the surface.
    const std::uint32_t penColour = (pen.colour & kRgbMask) | kOpaque;
    const std::uint32_t gapColour = gap != nullptr ? (gap->colour & kRgbMask) | kOpaque : 0;
    forEachWalkOffset(walk, m_stride, [&](std::ptrdiff_t at) {
        if (on[phase]) {
            m_bits[at] = penColour;
        } else if (gap != nullptr) {
            m_bits[at] = gapColour;
        }
        next();
    });
}

// Expects a run already cut to the clip, as nothing is checked here. A pattern wins over a hatch
// if paint has both.
void SpanPainter::paintRun(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* const row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
    if (paint.pattern != nullptr) {
        paintPatternRun(row, y, x0, x1, paint);
        return;
    }
    if (paint.hatched) {
        paintHatchRun(row, y, x0, x1, paint);
        return;
    }
    if (paint.op == RasterOp::CopyPen) {
        fillPixels(row + x0, x1 - x0, (paint.colour & kRgbMask) | kOpaque);
        return;
    }
    withRasterOp(paint.op, [&](auto op) {
        const std::uint32_t s = paint.colour;
        for (int x = x0; x < x1; ++x) {
            row[x] = (op(s, row[x]) & kRgbMask) | kOpaque;
        }
    });
}

// Gives a square cell of masks, all ones on a line and zero in a gap. Cells are kept for one scale
// at a time: another scale empties them all, so a reference obtained earlier must not be used
// after that. An empty vector marks a cell still to be built.
const std::vector<std::uint32_t>& SpanPainter::hatchCell(Hatch hatch, int scale) {
    if (m_cellScale != scale) {
        for (auto& cell : m_cells) {
            cell.clear();
        }
        m_cellScale = scale;
    }
    const auto index = static_cast<std::size_t>(hatch);
    std::vector<std::uint32_t>& cell = m_cells[index < m_cells.size() ? index : 0];
    if (cell.empty()) {
        const int period = 8 * scale;
        cell.resize(static_cast<std::size_t>(period) * static_cast<std::size_t>(period));
        for (int fy = 0; fy < period; ++fy) {
            for (int fx = 0; fx < period; ++fx) {
                cell[static_cast<std::size_t>(fy * period + fx)] =
                    onHatchLine(hatch, fx, fy, {0, 0}, scale) ? 0xFFFFFFFFu : 0u;
            }
        }
    }
    return cell;
}

const std::uint32_t* SpanPainter::colouredRow(const Paint& paint, int scale, int phaseRow) {
    // Most runs continue the last brush's figure.
    const ColouredCell& last = m_coloured[m_lastColoured];
    // The origin is not compared, as callers work it into the row and the starting phase; a brush
    // that only moves keeps its cell.
    if (last.scale == scale && last.hatch == paint.hatch && last.colour == paint.colour &&
        last.background == paint.background) {
        return last.pixels.data() +
               static_cast<std::size_t>(phaseRow) * static_cast<std::size_t>(3 * 8 * scale);
    }
    return otherColouredRow(paint, scale, phaseRow);
}

// Searches all the kept cells and, if none fits, builds one in place of another, taking the
// entries in turn. The replaced entry loses its pixels, so a pointer into it must not be used
// after this call.
const std::uint32_t* SpanPainter::otherColouredRow(const Paint& paint, int scale, int phaseRow) {
    const auto matches = [&](const ColouredCell& c) {
        return c.scale == scale && c.hatch == paint.hatch && c.colour == paint.colour &&
               c.background == paint.background;
    };
    auto found = std::find_if(m_coloured.begin(), m_coloured.end(), matches);
    const int period = 8 * scale;
    const auto width = static_cast<std::size_t>(3 * period);
    if (found == m_coloured.end()) {
        found = m_coloured.begin() + static_cast<std::ptrdiff_t>(m_nextColoured);
        m_nextColoured = (m_nextColoured + 1) % m_coloured.size();
        *found = {paint.hatch, scale, paint.colour, paint.background, {}};
        const std::vector<std::uint32_t>& cell = hatchCell(paint.hatch, scale);
        // Chooses between two colours without a branch: background ^ flip is the colour,
        // background ^ 0 the background. For colour 0x0000FF on 0xFFFFFF, flip is 0xFFFF00, and
        // 0xFFFFFF ^ 0xFFFF00 is 0x0000FF.
        const std::uint32_t flip = paint.colour ^ paint.background;
        // Rows are three periods long because tileCells may start up to period - 1 pixels in, skip
        // as many again and then copy eight. For a period of 8 the last index read is 7 + 7 + 7 =
        // 21, within the 24 stored.
        found->pixels.resize(static_cast<std::size_t>(period) * width);
        for (std::size_t fy = 0; fy < static_cast<std::size_t>(period); ++fy) {
            for (std::size_t fx = 0; fx < width; ++fx) {
                const std::uint32_t on =
                    cell[fy * static_cast<std::size_t>(period) + fx % static_cast<std::size_t>(period)];
                found->pixels[fy * width + fx] = ((paint.background ^ (flip & on)) & kRgbMask) | kOpaque;
            }
        }
    }
    m_lastColoured = static_cast<std::size_t>(found - m_coloured.begin());
    return found->pixels.data() + static_cast<std::size_t>(phaseRow) * width;
}

// Lets a caller look a brush's cell up once and then paint many runs with fillHatch. nullopt means
// that the clip or the paint does not suit, and the caller has to paint another way. The result
// points into the cache of coloured cells, so use it before other hatches can replace the entry,
// and ask again after setClip.
std::optional<SpanPainter::HatchCells> SpanPainter::hatchCells(const Paint& paint) {
    const int scale = std::clamp(paint.scale, 1, kMaxHatchScale);
    const int period = 8 * scale;
    if (m_clip.size() != 1 || !paint.hatched || paint.pattern != nullptr || paint.op != RasterOp::CopyPen ||
        !paint.opaque || period > kMaxColouredPeriod) {
        return std::nullopt;
    }
    return HatchCells{colouredRow(paint, scale, 0), period, paint.origin};
}

// Looks only at the first clip rectangle, which is enough because hatchCells answers only for a
// clip of exactly one.
void SpanPainter::fillHatch(int y, int x0, int x1, const HatchCells& hatch) {
    // As paintHatchRun paints such a run.
    const Rect& r = m_clip.front();
    if (y < r.top || y >= r.bottom) {
        return;
    }
    const int a = std::max(x0, r.left);
    const int b = std::min(x1, r.right);
    if (a >= b) {
        return;
    }
    const int phaseRow = floorMod(static_cast<long long>(y) - hatch.origin.y, hatch.period);
    const int fx0 = floorMod(static_cast<long long>(a) - hatch.origin.x, hatch.period);
    std::uint32_t* const row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
    // Rows of the cell are 3 * period apart: with period 8, phase row 2 begins at pixel 48, and
    // fx0 moves on to the phase of the run's first pixel.
    tileCells(row + a, b - a, hatch.cell + static_cast<std::ptrdiff_t>(phaseRow) * 3 * hatch.period + fx0,
              hatch.period, true);
}

void SpanPainter::paintHatchRun(std::uint32_t* const row, int y, int x0, int x1, const Paint& paint) {
    // The pattern's cell is worked out once per hatch and scale, as hatch fills are the bulk of
    // a typical frame; each pixel then only looks up its phase.
    const int scale = std::clamp(paint.scale, 1, kMaxHatchScale);
    const int period = 8 * scale;
    const int phaseRow = floorMod(static_cast<long long>(y) - paint.origin.y, period);
    const int fx0 = floorMod(static_cast<long long>(x0) - paint.origin.x, period);
    if (paint.op == RasterOp::CopyPen && paint.opaque && period <= kMaxColouredPeriod) {
        // Whole cells of the row in its colours, kept for the few brushes a drawing repeats.
        tileCells(row + x0, x1 - x0, colouredRow(paint, scale, phaseRow) + fx0, period, true);
        return;
    }
    // Rows of the mask cell are a single period long, unlike those of the coloured cells, so the
    // loops below wrap fx themselves.
    const std::uint32_t* const phases = hatchCell(paint.hatch, scale).data() + phaseRow * period;
    const std::uint32_t fg = paint.colour;
    const std::uint32_t flip = paint.colour ^ paint.background;
    if (paint.op == RasterOp::CopyPen) {
        // One cell of the run's row from its first phase on, then whole cells of it.
        const int count = x1 - x0;
        // A run shorter than the period examines just its own pixels; a longer one repeats what
        // the first period shows. Either way any and all hold for the whole run.
        const int first = std::min(count, period);
        m_pattern.resize(static_cast<std::size_t>(period));
        std::uint32_t* const cell = m_pattern.data();
        int fx = fx0;
        bool any = false;
        bool all = true;
        for (int k = 0; k < first; ++k) {
            const std::uint32_t on = phases[fx];
            // An opaque hatch stores finished colours here, a transparent one the bare mask that
            // maskCells needs.
            cell[k] = paint.opaque ? ((paint.background ^ (flip & on)) & kRgbMask) | kOpaque : on;
            any = any || on != 0;
            all = all && on != 0;
            if (++fx == period) {
                fx = 0;
            }
        }
        if (paint.opaque) {
            // periodic is false because m_pattern holds one period only, and the shortcut for the
            // last eight pixels could read beyond it.
            tileCells(row + x0, count, cell, period, false);
            return;
        }
        // Transparent: only the pixels on the pattern's lines, the gaps left as they are.
        if (!any) {
            // A Horizontal hatch at scale 1 ends here in seven rows of eight; in the eighth, all
            // is true and the run is filled as a plain colour.
            return;
        }
        const std::uint32_t c = (fg & kRgbMask) | kOpaque;
        if (all) {
            fillPixels(row + x0, x1 - x0, c);
            return;
        }
        maskCells(row + x0, count, cell, c, period);
        return;
    }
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
            // Gaps are skipped rather than combined with a source, since operations such as Not or
            // White would change them whatever the source was.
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
            // In a two-colour pattern the lowest bit chooses, 0 for paint.colour and 1 for
            // paint.background; otherwise the stored pixel is itself the source.
            const std::uint32_t source = pattern.twoColour ? colours[line[fx] & 1u] : line[fx];
            row[x] = (op(source, row[x]) & kRgbMask) | kOpaque;
            if (++fx == pattern.width) {
                fx = 0;
            }
        }
    });
}

} // namespace quillet::platform
