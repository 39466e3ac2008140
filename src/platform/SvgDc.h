#pragma once
// The Dc that writes an SVG picture (SVG export): every figure, text and image becomes an element
// in device pixels, the picture's size given in inches from the device's resolution.
//
//   SvgDc dc({w, h});               // draw through Dc, then
//   std::string svg = dc.finish();  // the whole document
//
// Figures keep the pixel rules of the other Dcs: right and bottom edges are excluded, outlines
// lie on the outermost pixels (an inside-frame pen wider than a pixel stays inside its box), a
// null pen leaves the interior one pixel narrower and shorter. Pens: solid as a stroke of their
// width, dash and dot styles (one pixel wide) as dash arrays with their gaps in the background
// colour in opaque mode. Brushes: solid as fills, hatches as
// patterns of the 8-pixel cell, over the background colour in opaque mode; hollow as no fill.
// Text is text: the face's family, the size, weight, slant, underline and strike-out of the font
// realised for the screen, each character placed where the screen places it (justification and
// given advances as explicit positions), in the text colour, over its cell in opaque mode. Images
// are embedded as PNG. Clip rectangles become clip paths; excluded rectangles are not drawn
// around (a picture drawing into one draws there). Raster operations other than copying the pen
// draw as copying, but Nop, which draws nothing; inverting blocks draw nothing.

#include "platform/BasicDc.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quillet::platform {

struct RealisedFont;

class SvgDc final : public BasicDc {
public:
    // size: the picture in device pixels.
    explicit SvgDc(Size size, Size pixelsPerInch = {96, 96});

    // The document: the header, the patterns and clip paths used, the elements. Ends the
    // drawing; a second call returns the same text.
    std::string finish();

    void intersectClipRect(const Rect& rect) override;
    void excludeClipRect(const Rect& rect) override;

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
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override;

private:
    enum class Shape { Open, Closed };
    Point device(Point p) const { return mapping().toDevice(p); }
    Rect deviceRect(const Rect& r) const;
    int penPixels() const;
    bool drawsNothing() const;
    // The stroke and fill attributes of the selected pen and brush.
    std::string strokeAttributes() const;
    std::string fillAttribute(const Brush& brush);
    std::string figureAttributes(Shape shape);
    // Writes the element that markup (its name and geometry) begins, with the figure's attributes.
    void figure(const std::string& markup, Shape shape);
    // The box an outline is drawn on: its outermost pixels' centres, inside for inside-frame.
    struct Outline {
        double left, top, right, bottom;
    };
    Outline outlineOf(const Rect& deviceBox) const;
    std::string arcPath(const Rect& box, Point start, Point end, int closing);
    void drawText(Point p, std::string_view text, const TextOptions* options, const Rect* rect,
                  std::span<const int> advances);
    const RealisedFont& deviceFont() const;
    std::string hatchPattern(const Brush& brush);
    void element(const std::string& text);
    std::string clipAttribute();

    void onRestore(std::size_t depth) override;
    void onSave() override;

    Size m_size;
    std::string m_defs;
    std::string m_body;
    std::optional<std::string> m_result;
    // Hatch patterns made so far, by hatch, colour and the background behind them (none in
    // transparent mode).
    std::map<std::tuple<int, std::uint32_t, std::int64_t>, int> m_patterns;
    std::optional<Rect> m_clip; // device pixels
    std::vector<std::optional<Rect>> m_savedClips;
    std::map<std::tuple<int, int, int, int>, int> m_clipPaths;
};

} // namespace quillet::platform
