#pragma once
// The Dc over a Qt image: screen surfaces, exported pictures, printed bands. Pixels come out as
// the original platform drew them, not as Qt would:
// - no antialiasing; rectangles, ellipses and rounded rectangles exclude their right and bottom
//   edge; lines exclude their last point, so two lines sharing an end point never cancel under
//   an inverting raster operation;
// - every figure writes each of its pixels once (outline bands and interiors are disjoint), so
//   under Not every pixel of it is inverted, and drawing it twice with Not or XorPen restores the
//   surface; only lines crossing themselves meet their own pixels again, segment after segment;
// - an inside-frame pen keeps its whole width inside the box; a solid pen wider than one pixel
//   is centred on the box's outermost pixels; dash and dot styles exist only one pixel wide, with
//   their gaps in the background colour in opaque mode. The pattern runs along the figure from
//   its own start (a line's first point, a rectangle's top-left corner, a curve's start radial
//   or rightmost point), so clipping never shifts it;
// - a null pen makes a filled figure one pixel narrower and shorter;
// - hatch brushes draw the six patterns on an 8-pixel cell anchored at the brush origin, over
//   the background colour in opaque mode, leaving the gaps alone in transparent mode. On a
//   device of more than 96 pixels per inch the cell and its lines grow by round(ppi / 96), so a
//   printed or exported hatch looks like the screen's instead of crowding into a grey. FillRect
//   and PatBlt always fill the gaps, whatever the background mode;
// - arcs, pies and chords run counterclockwise on the device from the start radial to the end
//   radial; equal radials give the whole ellipse;
// - text is aliased, in the text colour, never affected by the raster operation, over its cell
//   in the background colour only in opaque mode; bytes are characters of the font's character
//   set or symbol face (FontText.h), Windows-1252 for the fonts that objects store.
// Everything but text and block transfers is scan-converted here and written straight into the
// surface; text and images go through a QPainter held on the surface. Lines from LineTo with a
// pen wider than one pixel, under an operation that gives the same pixels however often it is
// applied, are gathered and painted together at the next other verb, clip change or when the Dc
// goes away (the pixels are those of painting each at once); read the surface after that.
//
// The surface must be Format_RGB32 (anything else is converted once, in place), must outlive the
// Dc, and must not be copied, resized or painted on by anyone else while the Dc exists. Text
// needs a QGuiApplication.

#include "platform/BasicDc.h"
#include "platform/DeviceClip.h"
#include "platform/PreparedText.h"
#include "platform/SpanPainter.h"
#include "platform/SpanUnion.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace quillet::platform {

class PixelMask;
struct RealisedFont;
struct RoundShape;

// Wider pens draw this wide.
inline constexpr int kMaxPenPixels = 4096;

class RasterDc : public BasicDc {
public:
    explicit RasterDc(QImage& surface, Size pixelsPerInch = {96, 96});
    ~RasterDc() override;
    RasterDc(const RasterDc&) = delete;
    RasterDc& operator=(const RasterDc&) = delete;

    // A device region outside which nothing is drawn, on top of the Dc's own clipping (the area
    // being repainted); SaveDC and RestoreDC leave it alone.
    void setClipLimit(std::optional<QRegion> region);
    // Makes this Dc paint one band of a larger repaint, rows top to bottom (exclusive) of the
    // surface, while other Dcs paint the other bands of the same surface at the same time: it
    // draws nothing outside them, on top of all its other clipping. A band's pixels come out as
    // painting the whole repaint at once gives them, but for drawing that depends on pixels or
    // clipping beyond the band (a flood fill, a stretched picture that the band's edge cuts,
    // under Qt's own scaling); faithfulToBand() is false once such drawing was done, and the
    // caller then paints the whole area again without bands.
    void setBand(int top, int bottom);
    bool faithfulToBand() const { return m_faithful; }
    // The hatch cell is 8 × scale pixels; set from the resolution at construction.
    void setHatchScale(int scale) { m_hatchScale = std::max(1, scale); }

    void intersectClipRect(const Rect& rect) override;
    void excludeClipRect(const Rect& rect) override;
    void fixClipBound() override;
    void selectClipRegion(const std::vector<Rect>* rects) override;
    void offsetClip(Point by) override;

    void moveTo(Point p) override;
    void lineTo(Point p) override;
    void polyline(std::span<const Point> points) override;
    void rectangle(const Rect& box) override;
    void roundRect(const Rect& box, Size corner) override;
    void ellipse(const Rect& box) override;
    void arc(const Rect& box, Point start, Point end) override;
    void pie(const Rect& box, Point start, Point end) override;
    void chord(const Rect& box, Point start, Point end) override;
    void polygon(std::span<const Point> points) override;
    void polyPolygon(std::span<const Point> points, std::span<const int> counts) override;
    void textOut(Point p, std::string_view text) override;
    void extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                    std::span<const int> advances) override;
    bool preparesText() const override { return true; }
    std::shared_ptr<const PreparedText> prepareText(std::string_view text) override;
    void preparedTextOut(Point p, std::string_view text, const PreparedText* prepared) override;
    Size textExtent(std::string_view text) override;
    TextMetrics textMetrics() override;
    void fillRect(const Rect& rect, const Brush& brush) override;
    void invertRect(const Rect& rect) override;
    bool patBlt(const Rect& rect, BlitOp op) override;
    bool floodFill(Point p, Rgb colour, bool surface) override;
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override;

protected:
    void onSave() override;
    void onRestore(std::size_t depth) override;

private:
    enum class Curve { Closed, Arc, Pie, Chord };

    // Device coordinates of logical ones, kept within ±2^28.
    Point device(Point logical) const;
    Rect deviceRect(const Rect& logical) const;
    int penWidth() const;
    bool penIsNull() const { return state().pen.style == PenStyle::Null; }
    bool penIsStyled() const;
    // Round ends and corners, which every wide line has unless its pen asks otherwise.
    bool penIsRound() const { return state().pen.cap == PenCap::Round && state().pen.join == PenJoin::Round; }
    // How far past its points, in widths, a line with mitred corners may reach.
    static constexpr int kMiterReach = 6;
    Paint penPaint() const;
    Paint backgroundPaint() const;
    std::optional<Paint> brushPaint(const Brush& brush, RasterOp op, bool opaque) const;
    std::optional<Paint> brushPaint() const;
    Rect outlineBox(const Rect& box) const;

    class LineStyle;
    LineStyle lineStyle() const;
    // The pixel at step along a one-pixel line.
    void plot(const LineStyle& style, int x, int y, long long step);
    void drawSegments(std::span<const Point> device, bool closed);
    struct WideSegment {
        Point a, b; // device
    };
    void paintWideLines(std::span<const WideSegment> segments, int w, const Paint& paint);
    // Wide lines up to this width are painted part by part, without their union, where the
    // raster operation allows it.
    static constexpr int kDirectWideLine = 16;
    // Paints the wide lines that LineTo gathered.
    void flushLines();
    // The pixels the outlines of polygons (counts[i] device points each) cover.
    PixelMask outlineMask(std::span<const Point> device, std::span<const int> counts) const;
    // An ellipse, rounded rectangle, arc, pie or chord whose outline's outer edge is shape, for
    // the device box; start and end are the radials' device points for the cut figures.
    void drawShape(const RoundShape& shape, const Rect& box, Curve curve, Point start, Point end);
    struct Figure;
    Figure figure(const RoundShape& shape, const Rect& box, Curve curve, Point start, Point end) const;
    struct StyledPixel {
        int x, y;
        long long step; // along the straight edges, from the end of the arc
    };
    struct StraightEdges;
    // Calls edge(a, b, first, backwards) for each straight edge of a pie or chord, in the order the
    // outline runs (first: the steps along them before this edge's far end; backwards: counted from b).
    template <class Edge> static void forEachStraightEdge(const Figure& figure, Edge&& edge);
    // Where a pie's or chord's straight edges may paint: its box widened by the pen, within bounds.
    static Rect straightEdgesWithin(const Figure& figure, const Rect& bounds);
    // The pixels of a pie's or chord's straight edges, gathered in a mask within bounds; none for
    // the other figures and for the null pen.
    static StraightEdges straightEdges(const Figure& figure, const Rect& bounds);
    // The straight edges of a pie or chord painted straight to the surface with pen.
    void paintStraightEdges(const Figure& figure, const Rect& bounds, const Paint& pen);
    class FigureRows;
    // A one-pixel styled outline: the curve's pixels of shape (from arcStart to arcEnd unless
    // whole) and the straight edges' pixels after them, each painted once.
    void drawStyledOutline(const RoundShape& shape, const std::vector<Point>& curve, Point arcStart,
                           Point arcEnd, bool whole, const std::vector<StyledPixel>& edges,
                           const Rect& bounds);
    void drawRectangle(const Rect& box);
    // Paints the visible part of a device rectangle.
    void fillDeviceRect(const Rect& device, const Paint& paint);
    // A block transfer by the truth table of a ternary operation, onto the visible part of the
    // device rectangle target: the selected brush as the pattern, the nearest pixel of source's
    // from (mirrored as asked) as the source, when there is one.
    void ternaryBlt(const Rect& target, const Image* source, const Rect& from, bool mirrorX, bool mirrorY,
                    std::uint8_t table);
    // Whether Qt's scaling of a picture onto target draws its band as it draws the whole area.
    bool scalingFaithfulToBand(const Rect& target) const;
    // prepared, when it is text in the selected font, is drawn instead of shaping text again.
    void drawText(Point p, std::string_view text, const TextOptions* options, const Rect* rect,
                  std::span<const int> advances, const PreparedText* prepared);

    // The selected font at the device size; valid until the next call.
    const RealisedFont& deviceFont() const;
    DeviceFontRequest deviceFontRequest() const;
    void updateClip();
    QPainter& painter();

    QImage& m_surface;
    SpanPainter m_spans;
    std::optional<QRegion> m_limit;
    DeviceClip m_clip;
    QRegion m_visible;                         // surface, limit, bound, clip and band together
    std::optional<std::pair<int, int>> m_band; // rows top, bottom
    // Of the visible region without the band: its top row and whether it is one rectangle.
    int m_wholeTop = 0;
    bool m_wholeIsRect = true;
    bool m_faithful = true;
    std::vector<DeviceClip> m_savedClips;
    std::unique_ptr<QPainter> m_painter;
    bool m_painterClipStale = true;
    std::uint64_t m_painterFont = 0; // the realised font the painter holds
    PreparedText::ScratchPtr m_textScratch;
    long long m_styleStep = 0;
    struct PendingLines {
        std::vector<WideSegment> segments;
        int width = 0;
        Paint paint;
    };
    static constexpr std::size_t kMaxPendingLines = 1 << 16;
    std::optional<PendingLines> m_pendingLines;
    int m_hatchScale = 1;
    // Working lists of the figure being drawn, kept from figure to figure.
    std::vector<Point> m_mapped;
    std::vector<PointF> m_fillPoints;
    std::vector<WideSegment> m_wideSegments;
    std::vector<WideSegment> m_spareSegments; // the storage of the lines last gathered
    SpanUnion m_wideBand{Rect{}};             // the pixels of the wide lines being painted
};

} // namespace quillet::platform
