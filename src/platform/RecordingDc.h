#pragma once
// A Dc that draws nothing and lists every call with its arguments as given (logical
// coordinates), one line per call, for tests that check exact coordinates:
//   "Rectangle 10 20 31 41", "MoveTo 0 0", "SelectPen InsideFrame 1 0 0 0",
//   "TextOut 5 7 \"Hello\"", "Polygon 3 0 0 10 0 5 8".
// State verbs take effect as on any Dc (the mapping answers, SaveDC levels count). Text is
// measured with fixed metrics: each byte is charWidth units wide, a line is the selected
// font's height (16 for a font of height 0); justification adds its extra to the width.

#include "platform/BasicDc.h"

#include <string>
#include <vector>

namespace quillet::platform {

class RecordingDc final : public BasicDc {
public:
    explicit RecordingDc(Size pixelsPerInch = {96, 96}) : BasicDc(pixelsPerInch) {}

    const std::vector<std::string>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // Only the calls that start with prefix ("Rectangle", "Select").
    std::vector<std::string> callsStartingWith(std::string_view prefix) const;
    void setCharWidth(int width) { m_charWidth = width; }

    void selectPen(const Pen& pen) override;
    void selectBrush(const Brush& brush) override;
    void selectFont(const Font& font) override;
    void setTextColour(Rgb colour) override;
    void setBackgroundColour(Rgb colour) override;
    void setBackgroundMode(BackgroundMode mode) override;
    void setRasterOp(RasterOp op) override;
    void setFillMode(FillMode mode) override;
    void setTextAlign(TextAlign align) override;
    void setTextJustification(int breakExtra, int breakCount) override;
    void setBrushOrigin(Point device) override;
    void setMapMode(MapMode mode) override;
    void setWindowOrigin(Point origin) override;
    void setWindowExtent(Size extent) override;
    void setViewportOrigin(Point origin) override;
    void setViewportExtent(Size extent) override;
    void intersectClipRect(const Rect& rect) override;
    void excludeClipRect(const Rect& rect) override;
    void fixClipBound() override;
    void selectClipRegion(const std::vector<Rect>* rects) override;
    void offsetClip(Point by) override;
    int saveState() override;
    bool restoreState(int level) override;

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
    bool floodFill(Point p, Rgb colour, bool surface) override;
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override;

private:
    void record(std::string call) { m_calls.push_back(std::move(call)); }
    int lineHeight() const;
    int measure(std::string_view text) const;

    std::vector<std::string> m_calls;
    int m_charWidth = 8;
};

// The names used in the listing.
std::string describe(const Pen& pen);
std::string describe(const Brush& brush);
std::string describe(const Font& font);

} // namespace quillet::platform
