#pragma once
// Writes horizontal runs of pixels straight into a 32-bit surface (0xFFRRGGBB), with a raster
// operation, a solid colour or a hatch pattern, and a clip made of device rectangles. Every
// figure of the raster Dc ends here, so each pixel of a figure is written exactly once.

#include "platform/DcTypes.h"
#include "platform/Rasteriser.h"

#include <array>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace quillet::platform {

// What a run is painted with. Colours are 0x00RRGGBB.
struct Paint {
    RasterOp op = RasterOp::CopyPen;
    std::uint32_t colour = 0;
    bool hatched = false;
    Hatch hatch = Hatch::Horizontal;
    std::uint32_t background = 0xFFFFFF;
    bool opaque = true; // hatch gaps take the background colour; else they are left alone
    Point origin;       // hatch origin, device pixels
    int scale = 1;      // hatch cell 8 × scale pixels, lines scale pixels thick
    // A pattern tiled from origin instead of the colour or hatch; a two-colour one draws its 0
    // pixels in colour and its 1 pixels in background. Must outlive the painting.
    const BrushPattern* pattern = nullptr;

    static Paint solid(std::uint32_t colour, RasterOp op) {
        Paint p;
        p.colour = colour;
        p.op = op;
        return p;
    }
};

constexpr std::uint32_t packRgb(Rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | std::uint32_t{c.blue};
}

// Hatch scales beyond this (above 6,000 pixels per inch) draw at this one.
inline constexpr int kMaxHatchScale = 64;

// Whether device pixel (x, y) lies on a line of the hatch pattern.
bool onHatchLine(Hatch hatch, int x, int y, Point origin, int scale);

// A plain colour copied to the surface: no hatch, no pattern, no other operation.
inline bool isPlainCopy(const Paint& paint) {
    return paint.op == RasterOp::CopyPen && !paint.hatched && paint.pattern == nullptr;
}

// Sets count pixels from out on to v, four at a time (a last four that overlaps the ones before
// it where count is not a multiple of four).
[[gnu::always_inline]] inline void fillPixels(std::uint32_t* out, int count, std::uint32_t v) {
    if (count < 4) {
        for (int k = 0; k < count; ++k) {
            out[k] = v;
        }
        return;
    }
    const std::uint32_t four[4] = {v, v, v, v};
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        std::memcpy(out + k, four, sizeof four);
        std::memcpy(out + k + 4, four, sizeof four);
    }
    if (k + 4 <= count) {
        std::memcpy(out + k, four, sizeof four);
        k += 4;
    }
    if (k < count) {
        std::memcpy(out + count - 4, four, sizeof four);
    }
}

class SpanPainter {
public:
    // bits: the first scan line; stride in pixels. The memory must outlive the painter.
    SpanPainter(std::uint32_t* bits, int stride, int width, int height);

    // Device rectangles, disjoint, within the surface; an empty list clips everything away.
    void setClip(std::vector<Rect> rects);
    // The smallest rectangle holding the clip; empty when nothing is visible.
    const Rect& clipBounds() const { return m_bounds; }
    bool visible(int x, int y) const;

    // Paints [x0, x1) of row y where the clip lets it.
    void fill(int y, int x0, int x1, const Paint& paint) {
        if (m_clip.size() == 1) { // the usual case, kept inline: one rectangle
            const Rect& r = m_clip.front();
            if (y >= r.top && y < r.bottom && paint.op != RasterOp::Nop) {
                const int a = x0 > r.left ? x0 : r.left;
                const int b = x1 < r.right ? x1 : r.right;
                if (a < b) {
                    if (isPlainCopy(paint)) { // the most frequent run: written here, with no call
                        fillPixels(m_bits + static_cast<std::ptrdiff_t>(y) * m_stride + a, b - a,
                                   (paint.colour & 0x00FFFFFFu) | 0xFF000000u);
                    } else {
                        paintRun(y, a, b, paint);
                    }
                }
            }
            return;
        }
        fillClipped(y, x0, x1, paint);
    }
    // Whether fillPlain may stand for fill with paint: a plain copy under a clip of one rectangle.
    bool takesPlain(const Paint& paint) const { return m_clip.size() == 1 && isPlainCopy(paint); }
    // The pixel such a paint writes.
    static std::uint32_t plainPixel(const Paint& paint) { return (paint.colour & 0x00FFFFFFu) | 0xFF000000u; }
    // fill for a paint that takesPlain, writing pixel, with no further tests.
    void fillPlain(int y, int x0, int x1, std::uint32_t pixel) {
        const Rect& r = m_clip.front();
        if (y >= r.top && y < r.bottom) {
            const int a = x0 > r.left ? x0 : r.left;
            const int b = x1 < r.right ? x1 : r.right;
            if (a < b) {
                fillPixels(m_bits + static_cast<std::ptrdiff_t>(y) * m_stride + a, b - a, pixel);
            }
        }
    }
    // An opaque hatch copied under a clip of one rectangle, its cell in its colours found once for
    // many runs; valid while no run of another hatch is painted.
    struct HatchCells {
        const std::uint32_t* cell = nullptr; // row r of the cell from cell + r * 3 * period
        int period = 0;
        Point origin;
    };
    // The cells of paint, when fillHatch may stand for fill with it.
    std::optional<HatchCells> hatchCells(const Paint& paint);
    // fill for the paint whose cells are hatch.
    void fillHatch(int y, int x0, int x1, const HatchCells& hatch);
    void fillPixel(int x, int y, const Paint& paint) {
        if (m_clip.size() == 1 && isPlainCopy(paint)) {
            // One pixel of a plain colour, the most frequent pixel of outlines and dashes.
            const Rect& r = m_clip.front();
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] =
                    (paint.colour & 0x00FFFFFFu) | 0xFF000000u;
            }
            return;
        }
        fill(y, x, x + 1, paint);
    }
    // Paints the rows top..bottom-1 of [left, right) where the clip lets it, as fill of each would.
    void fillRect(const Rect& rect, const Paint& paint);
    // Paints the pixels of a one-pixel line where the clip lets it, as fillPixel of each would.
    void fillLine(const LineWalk& walk, const Paint& paint);
    // The same with a pattern: the walk's i-th pixel in pen where on[(phase + i) % on.size()]
    // holds, else in gap (none: left as it is).
    void fillPatternedLine(const LineWalk& walk, std::span<const bool> on, std::size_t phase,
                           const Paint& pen, const Paint* gap);

private:
    // Whether every pixel of the walk lies within the one rectangle of the clip.
    bool withinClip(const LineWalk& walk) const;
    void fillClipped(int y, int x0, int x1, const Paint& paint);
    void paintRun(int y, int x0, int x1, const Paint& paint);
    void paintPatternRun(std::uint32_t* row, int y, int x0, int x1, const Paint& paint);
    void paintHatchRun(std::uint32_t* row, int y, int x0, int x1, const Paint& paint);
    // The cell of the hatch at the scale: all ones on a line, zero in a gap, row by row.
    const std::vector<std::uint32_t>& hatchCell(Hatch hatch, int scale);
    // Row phaseRow of the opaque hatch cell of paint in its colours, three times over, so a run
    // starting at any phase finds two whole cells from there on.
    const std::uint32_t* colouredRow(const Paint& paint, int scale, int phaseRow);
    // The same for a brush other than the last one used: found among the kept ones, or made.
    [[gnu::noinline]] const std::uint32_t* otherColouredRow(const Paint& paint, int scale, int phaseRow);

    std::uint32_t* m_bits;
    int m_stride;
    int m_width;
    int m_height;
    std::vector<Rect> m_clip;
    Rect m_bounds;
    // The cells of the hatches at one scale, made when first used.
    int m_cellScale = 0;
    std::array<std::vector<std::uint32_t>, 6> m_cells;
    // One row of a hatch cell from a run's first phase on: its colours, or its mask when the
    // gaps are left alone.
    std::vector<std::uint32_t> m_pattern;
    // The opaque cells of the brushes last used in their colours, for cells up to this size.
    static constexpr int kMaxColouredPeriod = 32;
    struct ColouredCell {
        Hatch hatch = Hatch::Horizontal;
        int scale = 0; // 0: unused
        std::uint32_t colour = 0;
        std::uint32_t background = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::array<ColouredCell, 8> m_coloured;
    std::size_t m_nextColoured = 0;
    std::size_t m_lastColoured = 0;
};

// fillPolygons (see Rasteriser.h) painted straight into painter with paint.
void fillPolygons(std::span<const PointF> points, std::span<const int> counts, FillMode mode,
                  const Rect& bounds, SpanPainter& painter, const Paint& paint);

// The parts of fillWideLine (see Rasteriser.h) painted straight into painter with paint: the band
// about the line from a to b, and the round end about c. A line is its band and its two ends, so
// where they overlap pixels are painted more than once: for operations under which a pixel
// painted twice is as if painted once.
void fillWideBand(Point a, Point b, int width, const Rect& bounds, SpanPainter& painter, const Paint& paint);
void fillEndDisc(Point c, int width, const Rect& bounds, SpanPainter& painter, const Paint& paint);

} // namespace quillet::platform
