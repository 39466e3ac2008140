/*
 * Gives tests a Qt paint device whose engine draws nothing and instead appends an item to a list
 * for each path, polygon, image and text it receives. A QPainter opened on the device first sends
 * state changes, which the engine stores, and each draw call then copies the stored pen, brush and
 * clip flag into its item. Geometry passes through the stored transform on the way, so tests
 * compare device coordinates whatever mapping the painter had. The device owns the engine and
 * supplies the page size and resolution from which Qt works out its scaling.
 */
#pragma once
// A paint device that keeps what reaches it, as a printer's or PDF writer's engine receives it:
// paths with the pen and brush they were drawn with, text items with their font, images. It
// mixes nothing with its pixels (no raster operations), like those devices.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <string>
#include <vector>

namespace quillet::testing {

// Fields that a kind doesn't use keep their defaults; images carry the current pen and brush too.
struct PaintedItem {
    enum class Kind { Path, Text, Image } kind;
    QPainterPath path; // in device coordinates, the transform applied
    QPen pen;
    QBrush brush;
    std::string text;
    QFont font;
    QPointF at;    // text baseline start, device coordinates
    QRectF target; // image target, device coordinates
    bool clipped = false;
    double scale = 1; // text: how much the transform enlarges it
};

class RecordingPaintEngine final : public QPaintEngine {
public:
    // With the other features claimed, QPainter hands over transforms, brushes and clips as they
    // are instead of emulating them first.
    RecordingPaintEngine()
        : QPaintEngine(QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures) &
                       ~QPaintEngine::RasterOpModes) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the parts flagged as dirty are read; the rest keep their values from earlier calls, so
    // the members together hold the full current state.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) {
            m_pen = s.pen();
        }
        if (s.state() & DirtyBrush) {
            m_brush = s.brush();
        }
        if (s.state() & DirtyTransform) {
            m_transform = s.transform();
        }
        if (s.state() & DirtyFont) {
            m_font = s.font();
        }
        // Any of the three flags can switch clipping on or off. Only whether a clip is active is
        // kept, not its shape.
        if (s.state() & (DirtyClipEnabled | DirtyClipPath | DirtyClipRegion)) {
            m_clipped = s.isClipEnabled() && s.clipOperation() != Qt::NoClip;
        }
    }
    // The path is mapped but the pen is stored as set, so its width is still in the painter's
    // units.
    void drawPath(const QPainterPath& path) override {
        items.push_back(
            {PaintedItem::Kind::Path, m_transform.map(path), m_pen, m_brush, {}, {}, {}, {}, m_clipped});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        // A polyline stays open; the other modes describe filled shapes, whose last point must
        // join the first.
        if (mode != PolylineMode) {
            path.closeSubpath();
        }
        drawPath(path);
    }
    // Only the target is kept, not the pixels or source rectangle. Under a rotation, mapRect gives
    // the bounding box.
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        items.push_back(
            {PaintedItem::Kind::Image, {}, m_pen, m_brush, {}, {}, {}, m_transform.mapRect(r), m_clipped});
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        items.push_back(
            {PaintedItem::Kind::Image, {}, m_pen, m_brush, {}, {}, {}, m_transform.mapRect(r), m_clipped});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The scale is m22, the transform's vertical factor, since the font itself is stored
        // unscaled.
        items.push_back({PaintedItem::Kind::Text,
                         {},
                         m_pen,
                         m_brush,
                         item.text().toStdString(),
                         item.font(),
                         m_transform.map(p),
                         {},
                         m_clipped,
                         m_transform.m22()});
    }

    // In painting order; begin doesn't clear it, so several painters on one device add to the same
    // list.
    std::vector<PaintedItem> items;

private:
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QFont m_font;
    bool m_clipped = false;
};

// A page of width × height device pixels at the given resolution.
class RecordingPaintDevice final : public QPaintDevice {
public:
    RecordingPaintDevice(int width, int height, int dpi) : m_width(width), m_height(height), m_dpi(dpi) {}
    ~RecordingPaintDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<PaintedItem>& items() const { return m_engine.items; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmWidthMM:
            // An inch is 25.4 mm, kept in whole numbers by multiplying by 254 first: 600 pixels at
            // 300 dpi give 152400 / 300 / 10 = 50, rounded down.
            return m_width * 254 / m_dpi / 10;
        case PdmHeightMM:
            return m_height * 254 / m_dpi / 10;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            // The largest int, as the 2^32 values of a 32-bit depth would not fit.
            return 0x7FFFFFFF;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as a fixed-point ratio, so returning the scale itself means
            // exactly 1, in agreement with the case above.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_width, m_height, m_dpi;
    // Mutable because paintEngine is const in Qt's interface yet must return a pointer through
    // which painting changes the engine.
    mutable RecordingPaintEngine m_engine;
};

} // namespace quillet::testing
