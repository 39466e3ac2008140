/*
 * Takes down what a drawing callback asks of a Dc and later draws it again with QPainter alone.
 * Capture hands the callback a CaptureDc, whose overrides turn the supported calls into primitives
 * in device coordinates and append them to the vectors of the PainterBaseline being built.
 * Primitives refer to points, texts, images, styles and clips by index, so those vectors only grow
 * during a capture. paint then walks the primitives in recorded order, changing painter state only
 * when a style or clip index changes. Calls that cannot be replayed add to m_unsupported and
 * record nothing.
 */
#include "PainterBaseline.h"

#include "model/Windows1252.h"
#include "platform/BasicDc.h"
#include "platform/FontRealiser.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace quillet::bench {

using namespace quillet::platform;

namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

// The raster Dc's dash patterns, in pixels: on, off, on, off, ...
QList<qreal> DashPattern(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return {18, 6};
    case PenStyle::Dot:
        return {3, 3};
    case PenStyle::DashDot:
        return {9, 6, 3, 6};
    case PenStyle::DashDotDot:
        return {9, 3, 3, 3, 3, 3};
    // Solid, null and inside-frame pens end here; figureStyle reads the empty list as "no dashes".
    default:
        return {};
    }
}

Qt::BrushStyle HatchPattern(Hatch hatch) {
    switch (hatch) {
    case Hatch::Horizontal:
        return Qt::HorPattern;
    case Hatch::Vertical:
        return Qt::VerPattern;
    case Hatch::ForwardDiagonal:
        return Qt::FDiagPattern;
    case Hatch::BackDiagonal:
        return Qt::BDiagPattern;
    case Hatch::Cross:
        return Qt::CrossPattern;
    case Hatch::DiagonalCross:
        return Qt::DiagCrossPattern;
    }
    // Reached only by a value outside the enumerators above.
    return Qt::SolidPattern;
}

// The Qt angle of the radial through p: Qt angles run counterclockwise from three o'clock and
// are taken on the ellipse as if it were stretched to a circle.
double AngleOf(const QRect& box, Point p) {
    const QPointF centre = QRectF(box).center();
    const double dx = (p.x - centre.x()) / std::max(1, box.width());
    const double dy = (centre.y() - p.y) / std::max(1, box.height());
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

// Everything that decides how a primitive looks, compared when styles are shared.
struct StyleKey {
    bool text = false;
    Pen pen;
    Brush brush;
    Point brushOrigin;
    BackgroundMode mode = BackgroundMode::Opaque;
    Rgb background;
    Rgb textColour;
    std::uint64_t font = 0;
    friend bool operator==(const StyleKey&, const StyleKey&) = default;
};

} // namespace

class CaptureDc final : public BasicDc {
public:
    explicit CaptureDc(PainterBaseline& out) : BasicDc({96, 96}), m_out(out) {}

    // Each call appends a new rectangle instead of changing the current one, because primitives
    // already recorded hold indices to the old one. The stored rectangle is already cut by the
    // clip before it, so paint can set it without looking at earlier clips. An empty intersection
    // still gets an index and so stays distinct from "unclipped".
    void intersectClipRect(const Rect& rect) override {
        QRect r = deviceBox(rect);
        if (m_clip) {
            r &= m_out.m_clips[static_cast<std::size_t>(*m_clip)];
        }
        m_out.m_clips.push_back(r);
        m_clip = static_cast<int>(m_out.m_clips.size() - 1);
    }
    // The current clip stays as it was, so later primitives are recorded with it; the count is the
    // only trace of the call.
    void excludeClipRect(const Rect&) override { ++m_out.m_unsupported; }
    // Metafile playback makes the clip so far a bound before its records: with no region
    // selected within it (counted below), the clip is that bound already.
    void fixClipBound() override {}
    void selectClipRegion(const std::vector<Rect>*) override { ++m_out.m_unsupported; }
    void offsetClip(Point) override { ++m_out.m_unsupported; }

    void lineTo(Point p) override {
        if (plain()) {
            const std::size_t first = addPoints({currentPosition(), p});
            add(PainterBaseline::Kind::Line, figureStyle(false), {}, first, 2);
        }
        // The position moves even when plain() refuses the line, so that the next lineTo starts at
        // the right point.
        BasicDc::moveTo(p);
    }
    void polyline(std::span<const Point> points) override {
        // plain() comes first so that an unsupported raster operation is counted even when there
        // are too few points to draw.
        if (plain() && points.size() >= 2) {
            add(PainterBaseline::Kind::Polyline, figureStyle(false), {}, addPoints(points), points.size());
        }
    }
    void rectangle(const Rect& box) override { figure(PainterBaseline::Kind::Rectangle, box); }
    void roundRect(const Rect& box, Size corner) override {
        if (auto* p = figure(PainterBaseline::Kind::RoundRect, box)) {
            // The mapped corner size can be negative under a mirrored mapping, hence the absolute
            // values. These are full widths and heights; paint halves them into radii.
            p->a = std::abs(mapping().widthToDevice(corner.width));
            p->b = std::abs(mapping().heightToDevice(corner.height));
        }
    }
    void ellipse(const Rect& box) override { figure(PainterBaseline::Kind::Ellipse, box); }
    void arc(const Rect& box, Point start, Point end) override {
        curve(PainterBaseline::Kind::Arc, box, start, end);
    }
    void pie(const Rect& box, Point start, Point end) override {
        curve(PainterBaseline::Kind::Pie, box, start, end);
    }
    void chord(const Rect& box, Point start, Point end) override {
        curve(PainterBaseline::Kind::Chord, box, start, end);
    }
    void polygon(std::span<const Point> points) override {
        if (plain() && points.size() >= 2) {
            auto& p =
                add(PainterBaseline::Kind::Polygon, figureStyle(true), {}, addPoints(points), points.size());
            p.b = state().fillMode == FillMode::Winding;
        }
    }
    void polyPolygon(std::span<const Point>, std::span<const int>) override { ++m_out.m_unsupported; }

    void textOut(Point p, std::string_view text) override {
        const TextAlign align = state().textAlign;
        // Tested before the empty-text return, so an empty string with justification or another
        // alignment is counted too.
        if (state().breakCount != 0 || align != TextAlign{}) {
            ++m_out.m_unsupported;
            return;
        }
        if (text.empty()) {
            return;
        }
        const RealisedFont& font = deviceFont();
        const Point d = logicalToDevice(p);
        StyleKey key;
        key.text = true;
        key.mode = state().backgroundMode;
        key.background = state().backgroundColour;
        key.textColour = state().textColour;
        key.font = font.id;
        const int style = styleOf(key, [&] {
            PainterBaseline::Style s;
            s.pen = QPen(ToQColor(key.textColour));
            s.opaque = key.mode == BackgroundMode::Opaque;
            s.background = ToQColor(key.background);
            s.font = font.font;
            return s;
        });
        m_out.m_texts.push_back(QString::fromStdU16String(quillet::model::Windows1252ToUtf16(text)));
        // The recorded position is the top left of the text, while drawText wants the baseline:
        // with d.y = 100 and an ascent of 12, the box starts at y = 112. Its size stays zero
        // because paint uses only the top-left corner.
        add(PainterBaseline::Kind::Text, style, QRect(d.x, d.y + font.ascent, 0, 0), m_out.m_texts.size() - 1,
            1);
    }
    void extTextOut(Point, TextOptions, const Rect*, std::string_view, std::span<const int>) override {
        ++m_out.m_unsupported;
    }
    // Measures with the realised device font and converts back to logical units, so the caller's
    // layout follows the device font's advances. Break spacing is counted as unsupported and left
    // out of the width.
    Size textExtent(std::string_view text) override {
        if (state().breakCount != 0) {
            ++m_out.m_unsupported;
        }
        const RealisedFont& font = deviceFont();
        return {mapping().widthToLogical(font.metrics.horizontalAdvance(
                    QString::fromStdU16String(quillet::model::Windows1252ToUtf16(text)))),
                mapping().heightToLogical(font.height())};
    }
    TextMetrics textMetrics() override {
        const RealisedFont& r = deviceFont();
        const Mapping& m = mapping();
        return {m.heightToLogical(r.height()),        m.heightToLogical(r.ascent),
                m.heightToLogical(r.descent),         m.heightToLogical(r.internalLeading),
                m.widthToLogical(r.averageCharWidth), m.widthToLogical(r.maxCharWidth)};
    }

    void fillRect(const Rect&, const Brush&) override { ++m_out.m_unsupported; }
    void invertRect(const Rect&) override { ++m_out.m_unsupported; }
    bool patBlt(const Rect&, BlitOp) override {
        ++m_out.m_unsupported;
        return true;
    }
    bool floodFill(Point, Rgb, bool) override {
        ++m_out.m_unsupported;
        return false;
    }
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override {
        const Point d0 = logicalToDevice(destination);
        // Both corners are mapped, not the size, so pictures that adjoin in logical units share an
        // edge on the device however the mapping rounds.
        const Point d1 =
            logicalToDevice({destination.x + destinationSize.width, destination.y + destinationSize.height});
        // A destination that maps to no width or height succeeds without a record; a null image
        // fails. Both are settled before the unsupported cases, so neither is counted.
        if (source.isNull() || d0.x == d1.x || d0.y == d1.y) {
            return !source.isNull();
        }
        if (op != BlitOp::SrcCopy || d1.x < d0.x || d1.y < d0.y || sourceSize.width <= 0 ||
            sourceSize.height <= 0) {
            ++m_out.m_unsupported;
            return true;
        }
        m_out.m_images.push_back(source);
        m_out.m_sources.emplace_back(sourceOrigin.x, sourceOrigin.y, sourceSize.width, sourceSize.height);
        auto& p = add(PainterBaseline::Kind::Image, 0, QRect(d0.x, d0.y, d1.x - d0.x, d1.y - d0.y),
                      m_out.m_images.size() - 1, 1);
        // first holds the image index, so the index of the source rectangle travels in a. Style 0
        // is passed because pictures use no pen, brush or font.
        p.a = static_cast<int>(m_out.m_sources.size() - 1);
        return true;
    }

protected:
    void onSave() override { m_savedClips.push_back(m_clip); }
    // depth is the index of the saved state to return to, and must be below the number saved.
    // After three saves, depth 1 takes the second saved clip and leaves one entry. The clip is
    // read before the resize that drops it.
    void onRestore(std::size_t depth) override {
        m_clip = m_savedClips[depth];
        m_savedClips.resize(depth);
    }

private:
    // Only the plain copy operation draws as QPainter draws by default.
    bool plain() {
        if (state().rasterOp != RasterOp::CopyPen) {
            ++m_out.m_unsupported;
            return false;
        }
        return true;
    }

    // The mapping may mirror an axis, so the corners are sorted first. QRect's second corner is
    // inclusive, hence the - 1: device edges 10 and 20 give corners 10 and 19 and a width of 10.
    // Equal edges give width 0, which figure and curve reject.
    QRect deviceBox(const Rect& logical) const {
        const Point a = logicalToDevice({logical.left, logical.top});
        const Point b = logicalToDevice({logical.right, logical.bottom});
        return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                     QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    }

    // A pen of width 0, or one that maps to less than a pixel, is one pixel wide.
    int penPixels() const { return std::max(1, std::abs(mapping().widthToDevice(state().pen.width))); }

    const RealisedFont& deviceFont() const {
        const Font& font = state().font;
        // The size is mapped without its sign and kept at 1 or more, then the sign is put back:
        // under a mapping that doubles heights, -12 becomes -24. Zero is passed on only when the
        // font itself has height 0, so rounding cannot turn a tiny font into that case.
        const int magnitude =
            std::max(1, mapping().heightToDevice(font.height < 0 ? -font.height : font.height));
        const int height = font.height == 0 ? 0 : font.height < 0 ? -magnitude : magnitude;
        return realiseFont(font, height, mapping().widthToDevice(font.width));
    }

    // Returns the index of the style for key, calling make only when the key is new. m_keys[i]
    // belongs to m_styles[i + 1], so both must grow together: the first key gets style 1. This
    // relies on Capture having added style 0 beforehand.
    template <class Make> int styleOf(const StyleKey& key, Make make) {
        // Style 0 is the pictures' own, which no key names.
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i] == key) {
                return static_cast<int>(i + 1);
            }
        }
        m_keys.push_back(key);
        m_out.m_styles.push_back(make());
        return static_cast<int>(m_keys.size());
    }

    // Puts the key in a normal form before the lookup, so that figures that look alike share a
    // style: the pen width is in device pixels, open figures get a hollow brush, and the brush
    // origin counts only for hatches.
    int figureStyle(bool filled) {
        StyleKey key;
        key.pen = state().pen;
        key.pen.width = penPixels();
        key.brush = filled ? state().brush : Brush::hollow();
        key.brushOrigin = key.brush.style == BrushStyle::Hatched ? state().brushOrigin : Point{};
        key.mode = state().backgroundMode;
        key.background = state().backgroundColour;
        return styleOf(key, [&] {
            PainterBaseline::Style s;
            if (key.pen.style == PenStyle::Null) {
                s.pen = Qt::NoPen;
            } else {
                s.pen =
                    QPen(ToQColor(key.pen.colour), key.pen.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                // QPainter measures dash lengths in pen widths, so the pixel lengths of
                // DashPattern hold only at width 1. Wider pens are drawn solid.
                if (key.pen.width == 1 && !DashPattern(key.pen.style).empty()) {
                    s.pen.setDashPattern(DashPattern(key.pen.style));
                }
            }
            switch (key.brush.style) {
            case BrushStyle::Solid:
                s.brush = QBrush(ToQColor(key.brush.colour));
                break;
            case BrushStyle::Hatched:
                s.brush = QBrush(ToQColor(key.brush.colour), HatchPattern(key.brush.hatch));
                break;
            case BrushStyle::Hollow:
                s.brush = Qt::NoBrush;
                break;
            }
            s.brushOrigin = QPoint(key.brushOrigin.x, key.brushOrigin.y);
            s.opaque = key.mode == BackgroundMode::Opaque;
            s.background = ToQColor(key.background);
            return s;
        });
    }

    // The box of a closed figure; an inside-frame pen wider than a pixel is drawn inset so that
    // its whole width stays inside, as on the raster Dc.
    PainterBaseline::Primitive* figure(PainterBaseline::Kind kind, const Rect& box) {
        if (!plain()) {
            return nullptr;
        }
        QRect r = deviceBox(box);
        if (r.width() < 1 || r.height() < 1) {
            return nullptr;
        }
        const int w = penPixels();
        if (state().pen.style == PenStyle::InsideFrame && w > 1) {
            // The right and bottom insets round towards zero: a pen 4 wide moves the left and top
            // edges in by 2 and the right and bottom edges by 1; a pen 3 wide moves every edge by
            // 1.
            r.adjust(w / 2, w / 2, -(w - 1) / 2, -(w - 1) / 2);
        }
        return &add(kind, figureStyle(true), r, 0, 0);
    }

    void curve(PainterBaseline::Kind kind, const Rect& box, Point start, Point end) {
        const bool filled = kind != PainterBaseline::Kind::Arc;
        if (!plain()) {
            return;
        }
        const QRect r = deviceBox(box);
        if (r.width() < 1 || r.height() < 1) {
            return;
        }
        const double from = AngleOf(r, logicalToDevice(start));
        double span = AngleOf(r, logicalToDevice(end)) - from;
        // Brings the span into the range above 0 up to 360, counterclockwise from start to end. A
        // start at 90 degrees and an end at 0 give -90, so 270; equal angles give the full 360.
        while (span <= 0.0) {
            span += 360.0;
        }
        auto& p = add(kind, figureStyle(filled), r, 0, 0);
        // QPainter takes angles in sixteenths of a degree, so 90 degrees is stored as 1440.
        p.a = static_cast<int>(std::lround(from * 16.0));
        p.b = static_cast<int>(std::lround(span * 16.0));
    }

    // Points are mapped when recorded, so later changes of the mapping do not move them. The
    // result is an index, not a pointer, because m_points may reallocate as it grows.
    std::size_t addPoints(std::span<const Point> logical) {
        const std::size_t first = m_out.m_points.size();
        for (const Point p : logical) {
            const Point d = logicalToDevice(p);
            m_out.m_points.emplace_back(d.x, d.y);
        }
        return first;
    }
    std::size_t addPoints(std::initializer_list<Point> logical) {
        return addPoints(std::span<const Point>(logical.begin(), logical.size()));
    }

    // What first indexes depends on the kind: m_points for lines, polylines and polygons, m_texts
    // for text, m_images for pictures; the box figures pass 0. The current clip is stamped on
    // here, and the returned reference lasts until the next add.
    PainterBaseline::Primitive& add(PainterBaseline::Kind kind, int style, QRect box, std::size_t first,
                                    std::size_t count) {
        PainterBaseline::Primitive p;
        p.kind = kind;
        p.style = style;
        p.clip = m_clip ? *m_clip : -1;
        p.box = box;
        p.first = first;
        p.count = count;
        m_out.m_primitives.push_back(p);
        return m_out.m_primitives.back();
    }

    PainterBaseline& m_out;
    std::vector<StyleKey> m_keys;
    // Index into m_out.m_clips; empty while nothing clips, which add writes as -1.
    std::optional<int> m_clip;
    std::vector<std::optional<int>> m_savedClips;
};

PainterBaseline PainterBaseline::Capture(const std::function<void(Dc&)>& draw) {
    PainterBaseline out;
    // Must come before any drawing, since styleOf numbers its styles from 1. styleCount() includes
    // this entry, so an empty capture reports 1.
    out.m_styles.emplace_back(); // style 0: pictures, which use none
    {
        // The Dc keeps a reference to out, so its scope ends before out is returned.
        CaptureDc dc(out);
        draw(dc);
    }
    return out;
}

void PainterBaseline::paint(QImage& surface) const {
    QPainter p(&surface);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // No recorded style is -1, so the first primitive that is not a picture sets the painter up.
    // For clips, -1 matches a new painter, which has no clipping.
    int style = -1;
    int clip = -1;
    for (const Primitive& q : m_primitives) {
        // Pictures leave both the painter's style and this index alone, so a figure after a
        // picture can go on with the style before it.
        if (q.style != style && q.kind != Kind::Image) {
            const Style& s = m_styles[static_cast<std::size_t>(q.style)];
            p.setPen(s.pen);
            p.setBrush(s.brush);
            p.setBrushOrigin(s.brushOrigin);
            p.setBackgroundMode(s.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
            p.setBackground(s.background);
            // Figure styles carry only a default font. Text styles are separate entries, so going
            // from a figure to a text passes through here and sets the font again.
            if (q.kind == Kind::Text) {
                p.setFont(s.font);
            }
            style = q.style;
        }
        if (q.clip != clip) {
            if (q.clip < 0) {
                p.setClipping(false);
            } else {
                // Replaces the painter's clip and turns clipping back on; the recorded rectangle
                // is already the intersection.
                p.setClipRect(m_clips[static_cast<std::size_t>(q.clip)]);
            }
            clip = q.clip;
        }
        const QPoint* points = m_points.data() + q.first;
        const int count = static_cast<int>(q.count);
        switch (q.kind) {
        case Kind::Line:
            p.drawLine(points[0], points[1]);
            break;
        case Kind::Polyline:
            p.drawPolyline(points, count);
            break;
        case Kind::Rectangle:
            p.drawRect(q.box);
            break;
        case Kind::RoundRect:
            p.drawRoundedRect(q.box, q.a / 2.0, q.b / 2.0);
            break;
        case Kind::Ellipse:
            p.drawEllipse(q.box);
            break;
        case Kind::Arc:
            p.drawArc(q.box, q.a, q.b);
            break;
        case Kind::Pie:
            p.drawPie(q.box, q.a, q.b);
            break;
        case Kind::Chord:
            p.drawChord(q.box, q.a, q.b);
            break;
        case Kind::Polygon:
            p.drawPolygon(points, count, q.b != 0 ? Qt::WindingFill : Qt::OddEvenFill);
            break;
        case Kind::Text:
            p.drawText(q.box.topLeft(), m_texts[q.first]);
            break;
        case Kind::Image:
            // Source mode makes the picture overwrite the surface instead of blending with it. The
            // mode is put back afterwards because the figures and texts that follow rely on
            // SourceOver.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(q.box, m_images[q.first].qimage(), m_sources[static_cast<std::size_t>(q.a)]);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
    }
}

} // namespace quillet::bench
