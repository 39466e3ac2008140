#pragma once
// The Dc over any QPainter: printer pages, PDF files and other vector devices. Figures reach the
// device as vector paths, text as text in the selected font, pictures as images, so the output
// is as sharp as the device can make it. It keeps the drawing rules of the raster Dc where they
// show on paper:
// - device pixels are the painter's coordinates under the transform it had when the Dc was made
//   (so a caller may scale or offset the whole output first); a device pixel (x, y) is the unit
//   square from (x, y), rectangles and ellipses exclude their right and bottom edge, and
//   outlines run through the centres of the figure's outermost pixels;
// - an inside-frame pen keeps its whole width inside the box; a wider solid pen is centred on
//   the outline, with round ends and joins; a null pen makes a filled figure one pixel narrower
//   and shorter;
// - dash and dot styles exist only one device pixel wide; their dashes are as long on the
//   device as on a 96-pixels-per-inch screen (18 screen pixels are 18/96 inch), the gaps in the
//   background colour in opaque mode. The pattern runs on along a chain of LineTo calls and
//   starts afresh at a MoveTo;
// - hatch brushes draw their lines 1/12 inch apart (the screen's 8-pixel cell at 96 pixels per
//   inch) and 1/96 inch thick whatever the resolution, anchored at the brush origin, over the
//   background colour in opaque mode; FillRect and PatBlt always fill the gaps;
// - arcs, pies and chords run counterclockwise on the device from the start radial to the end
//   radial; equal radials give the whole ellipse;
// - text is drawn in the text colour, never affected by the raster operation, over its cell in
//   the background colour only in opaque mode; bytes are Windows-1252. Fonts are those of the
//   raster Dc at the device size (one larger than fonts are made at is drawn from a smaller size
//   scaled up); proof quality keeps their outlines unhinted, so text measures and scales exactly;
//   draft quality fits them to the device's pixels.
// Edges are smoothed (antialiased) where the device can; those through pixel centres stay sharp.
// Raster operations: a device that mixes with its pixels (a QImage) gets them all; on any other
// (printers, PDF) Nop draws nothing, Black and White draw in that colour, NotCopyPen in the
// inverse of the colour, and the others as CopyPen; InvertRect and the inverting PatBlt and
// StretchBlt operations, which need the pixels underneath, draw nothing there (PatBlt and
// StretchBlt then return false).
//
// The painter must be active and outlive the Dc; the Dc saves its state when made and restores
// it when destroyed, and the painter must not be used by anyone else in between. Text needs a
// QGuiApplication.

#include "platform/BasicDc.h"
#include "platform/DeviceClip.h"

#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPen;

namespace quillet::platform {

class PainterDc : public BasicDc {
public:
    // pixelsPerInch is the device's resolution in the painter's coordinates under its current
    // transform: what sizes hatches, dashes and the fixed map modes.
    PainterDc(QPainter& painter, Size pixelsPerInch);
    ~PainterDc() override;
    PainterDc(const PainterDc&) = delete;
    PainterDc& operator=(const PainterDc&) = delete;

    void selectPen(const Pen& pen) override;
    void setBackgroundColour(Rgb colour) override;
    void setBackgroundMode(BackgroundMode mode) override;
    void setRasterOp(RasterOp op) override;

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
    Size textExtent(std::string_view text) override;
    TextMetrics textMetrics() override;
    void fillRect(const Rect& rect, const Brush& brush) override;
    void invertRect(const Rect& rect) override;
    bool patBlt(const Rect& rect, BlitOp op) override;
    // A painter's pixels cannot be read back: nothing is filled.
    bool floodFill(Point p, Rgb colour, bool surface) override;
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override;

protected:
    void onSave() override;
    void onRestore(std::size_t depth) override;

private:
    enum class Curve { Arc, Pie, Chord };
    class Fonts;

    Point device(Point logical) const;
    Rect deviceRect(const Rect& logical) const;
    int penWidth() const;
    bool penIsNull() const { return state().pen.style == PenStyle::Null; }
    bool penIsDashed() const;
    // Prepares the painter for a figure under the raster operation; false when nothing shows.
    // Text and pictures (forText) place themselves from the device transform.
    bool beginFigure(RasterOp op, bool forText = false);
    // The colour a figure's pen or brush paints in under the raster operation on this device.
    Rgb opColour(Rgb colour, RasterOp op) const;
    QPen outlinePen(Rgb colour, bool dashed) const;
    // Fills then outlines a closed figure; the outline path runs through the pixel centres or,
    // for an inside-frame pen, half its width inside.
    void drawClosed(const QPainterPath& fill, const QPainterPath& outline);
    void strokeOutline(const QPainterPath& path);
    void fillPath(const QPainterPath& path, const Brush& brush, bool opaque);
    void drawHatch(const QPainterPath& path, Hatch hatch, Rgb colour);
    // On the PDF writer a figure whose fill and outline are one path is drawn once, filled and
    // outlined: the path is written once and the pen stays selected from figure to figure.
    // False when the figure needs the fill and the outline drawn apart.
    bool fillWithOutline(const QPainterPath& fill, const QPainterPath& outline, bool opaque);
    // The box of a figure's outline path and of its interior for the device box.
    QRectF outlineRect(const Rect& box) const;
    QRectF interiorRect(const Rect& box) const;
    void drawCurve(const Rect& box, Point start, Point end, Curve curve);
    void flushLines();
    void drawText(Point p, std::string_view text, const TextOptions* options, const Rect* rect,
                  std::span<const int> advances);
    void applyClip();
    void useBaseTransform();
    // The path of a figure in device pixels as drawn under m_figure.
    QPainterPath onFigure(const QPainterPath& path) const;
    QRectF visibleBounds() const;
    bool mixesPixels() const { return m_mixesPixels; }

    QPainter& m_painter;
    QTransform m_base;
    // Figures are drawn under m_base moved by m_figureShift device pixels right and down.
    QTransform m_figure;
    double m_figureShift = 0;
    bool m_mixesPixels = false;
    bool m_writesPdf = false;
    DeviceClip m_clip;
    std::vector<DeviceClip> m_savedClips;
    // The clip last set on the painter (none: clipping off).
    std::optional<QRegion> m_appliedClip;
    // LineTo calls since the last other verb, stroked together so that joins and dash patterns
    // run on along the chain.
    QPainterPath m_lines;
    bool m_linesPending = false;
    bool m_newChain = true;
    std::unique_ptr<Fonts> m_fonts;
};

} // namespace quillet::platform
