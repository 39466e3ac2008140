#pragma once
// A Dc with a mapping of its own that draws onto another Dc: every coordinate, length and font
// size passes through this Dc's mapping and reaches the other one as that Dc's logical
// coordinates. Playing a metafile picture into it puts the picture's drawing into the other Dc
// without any of the picture's mapping: a metafile being written records the picture's figures
// at their place in its own coordinates, and a reader that stretches the whole file stretches
// the picture with it.
//
// Modes (colours, background mode, raster operation, fill mode, alignment) and the brush origin
// go to the other Dc at once; the selected pen, brush and font, scaled, before each figure or
// text. Clip rectangles are mapped and given to the other Dc. The other Dc's state is saved on
// construction and restored on destruction, so what the picture leaves behind does not stay.

#include "platform/BasicDc.h"

#include <vector>

namespace quillet::platform {

class FlatteningDc final : public BasicDc {
public:
    // target must outlive this Dc.
    explicit FlatteningDc(Dc& target);
    ~FlatteningDc() override;
    FlatteningDc(const FlatteningDc&) = delete;
    FlatteningDc& operator=(const FlatteningDc&) = delete;

    void setTextColour(Rgb colour) override;
    void setBackgroundColour(Rgb colour) override;
    void setBackgroundMode(BackgroundMode mode) override;
    void setRasterOp(RasterOp op) override;
    void setFillMode(FillMode mode) override;
    void setTextAlign(TextAlign align) override;
    void setTextJustification(int breakExtra, int breakCount) override;
    void setBrushOrigin(Point device) override;

    Point logicalToDevice(Point logical) const override;
    Point deviceToLogical(Point device) const override;

    void intersectClipRect(const Rect& rect) override;
    void excludeClipRect(const Rect& rect) override;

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
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override;

private:
    Point mapped(Point p) const { return mapping().toDevice(p); }
    Rect mappedRect(const Rect& r) const;
    std::vector<Point> mappedPoints(std::span<const Point> points) const;
    int scaledX(int v) const;
    int scaledY(int v) const;
    Font scaledFont() const;
    // The pen and brush (figures) or the font (text), scaled, selected into the target.
    void syncFigure();
    void syncText();

    void onSave() override;
    void onRestore(std::size_t depth) override;

    Dc& m_target;
    int m_baseLevel;
    std::vector<int> m_targetLevels; // the target's level for each of this Dc's saves
};

} // namespace quillet::platform
