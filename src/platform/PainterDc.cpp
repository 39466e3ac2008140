/*
 * Carries out device-context drawing calls on a QPainter. Logical points are mapped to whole
 * device pixels, turned into paths through pixel centres, and painted by fillPath and
 * strokeOutline, which get their mix from beginFigure and their colours from opColour. Successive
 * lineTo calls collect in one pending path, so code that draws, or changes the clip or the state
 * those lines are stroked with, must call flushLines first. The clip is kept in device pixels in
 * m_clip and reaches the painter through applyClip. Where the paint engine cannot mix pixels, some
 * operations return false and others fall back to plain painting.
 */
#include "platform/PainterDc.h"

#include "model/Windows1252.h"
#include "platform/FontRealiser.h"
#include "platform/Image.h"
#include "platform/Rasteriser.h"
#include "platform/TextJustification.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quillet::platform {

namespace {

// The screen resolution the dash lengths and hatch line thickness are measured at.
constexpr double kScreenPixelsPerInch = 96.0;
// The hatch cell of the screen, 8 pixels at 96 pixels per inch.
constexpr double kHatchCellsPerInch = 12.0;
// Hatch lines beyond this many per fill are not drawn: no real figure needs them, a hostile
// metafile could ask for millions.
constexpr long long kMaxHatchLines = 200000;

QColor toQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

Rgb inverse(Rgb c) {
    return {static_cast<std::uint8_t>(255 - c.red), static_cast<std::uint8_t>(255 - c.green),
            static_cast<std::uint8_t>(255 - c.blue)};
}

// Right and bottom are exclusive here, so the width is the plain difference: 2 to 5 covers pixels
// 2, 3 and 4.
QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Dash patterns of one-pixel pens in screen pixels: on, off, on, off ...
std::vector<double> dashRuns(PenStyle style) {
    // An empty result means a pen without dashes; penIsDashed relies on that.
    switch (style) {
    case PenStyle::Dash:
        return {18, 6};
    case PenStyle::Dot:
        return {3, 3};
    case PenStyle::DashDot:
        return {9, 6, 3, 6};
    case PenStyle::DashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// The composition mode that mixes a source colour with the device's pixels as op does.
QPainter::CompositionMode compositionFor(RasterOp op) {
    switch (op) {
    case RasterOp::NotMergePen:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case RasterOp::MaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case RasterOp::NotCopyPen:
        return QPainter::RasterOp_NotSource;
    case RasterOp::MaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case RasterOp::Not:
        return QPainter::RasterOp_NotDestination;
    case RasterOp::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::NotMaskPen:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case RasterOp::MaskPen:
        return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::NotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case RasterOp::MergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case RasterOp::MergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case RasterOp::MergePen:
        return QPainter::RasterOp_SourceOrDestination;
    // Black and White also land here: opColour has already replaced their colour, so plain
    // painting is enough. Nop never gets this far, as beginFigure stops it.
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// The parametric angle, in degrees counterclockwise on the device, of the point where the radial
// from the centre of rect through p meets the ellipse in rect.
double radialAngle(const QRectF& rect, Point p) {
    // Dividing by the half axes turns the ellipse into a circle, which gives the angle that
    // QPainterPath's arcs expect. With half axes 100 and 50, a point 50 right of and 25 above the
    // centre is at 45 degrees, though its geometric angle is about 27. The lower bound of 1e-9
    // keeps a flat rectangle from dividing by zero, and dy is negated because device y grows
    // downwards.
    const QPointF c = rect.center();
    const double a = std::max(rect.width() / 2, 1e-9);
    const double b = std::max(rect.height() / 2, 1e-9);
    const double dx = p.x + 0.5 - c.x();
    const double dy = p.y + 0.5 - c.y();
    if (dx == 0 && dy == 0) {
        return 0;
    }
    return std::atan2(-dy / b, dx / a) * 180.0 / std::numbers::pi;
}

// Qt's hatch brush of each hatch. Its 8-unit cell has lines 1 unit wide: horizontal and vertical
// ones centred at 4, diagonals where u + v or v - u is 4 (mod 8).
} // namespace

// The selected font at the device size, with its metrics on the painter's device; the last one
// is kept, as text is usually drawn many times in a row in one font.
class PainterDc::Fonts {
    // The size at which a font is measured to get a first estimate of the pixel size for a wanted
    // cell height.
    static constexpr int kReferencePixels = 1000;
    // Fonts larger than the font cache makes them are drawn from a smaller size scaled up (outlines
    // scale exactly), up to this many times.
    static constexpr int kMaxScale = 64;

public:
    // Metrics are in device pixels, the scale applied.
    struct Realised {
        QFont font; // drawn scaled by scale
        QFontMetricsF metrics{QFont()};
        double scale = 1;
        double ascent = 0;
        double descent = 0;
        int height() const { return static_cast<int>(std::lround(ascent + descent)); }
        double advance(const QString& text) const { return metrics.horizontalAdvance(text) * scale; }
    };

    // The result lives in m_current, so a reference from an earlier call must not be used after a
    // call for another font or size. The sign of the font's height is kept, because only positive
    // heights go through the cell search below.
    const Realised& at(const Font& font, const Mapping& mapping, QPaintDevice* device) {
        const int magnitude =
            std::max(1, mapping.heightToDevice(font.height < 0 ? -font.height : font.height));
        const int height = font.height == 0 ? 0 : font.height < 0 ? -magnitude : magnitude;
        const int width = mapping.widthToDevice(font.width);
        // Divides rounding up, so a size of exactly kMaxFontPixels is drawn at scale 1 and one
        // pixel more already gives 2. Past kMaxScale the text stays smaller than asked for.
        const int scale =
            std::clamp((std::max(magnitude, width) + kMaxFontPixels - 1) / kMaxFontPixels, 1, kMaxScale);
        const RealisedFont& base = realiseFont(font, height / scale, width / scale);
        const bool draft = font.quality == FontQuality::Draft;
        // The full height is compared as well, since division by the scale can round two heights
        // to one value: 2000 and 2001 at scale 2 both give 1000.
        if (m_current && m_id == base.id && m_draft == draft && m_height == height) {
            return *m_current;
        }
        Realised r;
        r.font = base.font;
        r.scale = scale;
        r.font.setHintingPreference(draft ? QFont::PreferFullHinting : QFont::PreferNoHinting);
        if (!draft && height > 0 && device) {
            // Unhinted outlines have other heights than hinted ones: the size is chosen again, the
            // largest whose cell does not exceed the height asked for.
            const int cell = height / scale;
            // The rounded cell height, ascent plus descent, of the font at a trial size on this
            // device.
            const auto cellAt = [&](int pixels) {
                QFont f = r.font;
                f.setPixelSize(pixels);
                const QFontMetricsF m(f, device);
                return std::lround(m.ascent() + m.descent());
            };
            // Estimates by proportion: if 1000 pixels give a cell of 1150, a wanted cell of 23
            // starts at 23000 / 1150 = 20. Rounding can leave this slightly off, so the loops
            // below step down while the cell is too tall and then up while the next size still
            // fits.
            int pixels = std::max(1, static_cast<int>(static_cast<long long>(cell) * kReferencePixels /
                                                      std::max(1L, cellAt(kReferencePixels))));
            while (pixels > 1 && cellAt(pixels) > cell) {
                --pixels;
            }
            while (pixels < kMaxFontPixels && cellAt(pixels + 1) <= cell) {
                ++pixels;
            }
            r.font.setPixelSize(pixels);
        }
        // The metrics stay those of the unscaled font. Ascent and descent are scaled once here,
        // while advance scales on each call; scaling any of them again would be wrong.
        r.metrics = device ? QFontMetricsF(r.font, device) : QFontMetricsF(r.font);
        r.ascent = r.metrics.ascent() * scale;
        r.descent = r.metrics.descent() * scale;
        m_current = std::move(r);
        m_id = base.id;
        m_draft = draft;
        m_height = height;
        return *m_current;
    }

private:
    std::optional<Realised> m_current;
    // These three are the key of m_current and must be updated together with it.
    std::uint64_t m_id = 0;
    bool m_draft = false;
    int m_height = 0;
};

// Sets up the painter for device-pixel drawing and notes what its engine can do. The save here is
// matched by the restore in the destructor, so the caller gets its painter settings back; the
// painter must outlive this object.
PainterDc::PainterDc(QPainter& painter, Size pixelsPerInch)
    : BasicDc(pixelsPerInch), m_painter(painter), m_fonts(std::make_unique<Fonts>()) {
    m_painter.save();
    // The transform the painter arrives with is the frame for all device coordinates. Clips, text
    // and pictures are drawn under it.
    m_base = m_painter.worldTransform();
    const QPaintEngine* engine = m_painter.paintEngine();
    m_mixesPixels = engine && engine->hasFeature(QPaintEngine::RasterOpModes);
    m_writesPdf = engine && engine->type() == QPaintEngine::Pdf;
    // Figures reach the PDF writer half a pixel up and left under a transform that puts it back:
    // their outlines through pixel centres are then whole numbers, written in fewer digits.
    if (m_writesPdf) {
        m_figureShift = 0.5;
        // Pictures keep their pixels exactly (and are written faster than as JPEG).
        m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
    }
    // Qt applies the left factor first, so the shift undoes the one in onFigure: a pixel centre at
    // 10.5 is passed as 10 and comes out at 10.5 again. Without a shift this equals m_base.
    m_figure = QTransform::fromTranslate(m_figureShift, m_figureShift) * m_base;
    // Edges drawn through pixel centres come out sharp; slanted ones are smooth on any device.
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setClipping(false);
}

PainterDc::~PainterDc() {
    // Pending lines need the painter still set up, and the pen still held by the base class, so
    // they are drawn before the restore.
    flushLines();
    m_painter.restore();
}

// ---- state ----

void PainterDc::selectPen(const Pen& pen) {
    // Pending lines are stroked with the pen selected at the time of the flush. Selecting an equal
    // pen changes nothing about them, so the chain may go on.
    if (!(pen == state().pen)) {
        flushLines();
    }
    BasicDc::selectPen(pen);
}

void PainterDc::setBackgroundColour(Rgb colour) {
    // The background colour fills the gaps of dashed lines, so pending ones must be stroked while
    // the old colour still holds.
    flushLines();
    BasicDc::setBackgroundColour(colour);
}

void PainterDc::setBackgroundMode(BackgroundMode mode) {
    // The mode decides whether the gaps of pending dashed lines are painted at all.
    flushLines();
    BasicDc::setBackgroundMode(mode);
}

void PainterDc::setRasterOp(RasterOp op) {
    flushLines();
    BasicDc::setRasterOp(op);
}

void PainterDc::applyClip() {
    // A vector device writes every clip change out, with the pen and brush again: a clip equal to
    // the one in effect (a restore after each object, most often) is not set again.
    std::optional<QRegion> clip = m_clip.effective();
    if (clip == m_appliedClip) {
        return;
    }
    if (clip) {
        // setClipRegion reads its region under the current transform, and the clip is in device
        // pixels, so a figure transform left from earlier drawing would shift it.
        useBaseTransform();
        m_painter.setClipRegion(*clip);
    } else {
        m_painter.setClipping(false);
    }
    m_appliedClip = std::move(clip);
}

// Moves a path by the shift that m_figure puts back. It must be applied exactly when painting
// under m_figure, not under m_base.
QPainterPath PainterDc::onFigure(const QPainterPath& path) const {
    return m_figureShift == 0 ? path : path.translated(-m_figureShift, -m_figureShift);
}

void PainterDc::useBaseTransform() {
    // Setting even the same transform makes a vector device write out its whole state again.
    if (m_painter.worldTransform() != m_base) {
        m_painter.setWorldTransform(m_base);
    }
}

void PainterDc::intersectClipRect(const Rect& rect) {
    // Pending lines belong under the old clip, so they are drawn before it changes. The other clip
    // methods flush for the same reason.
    flushLines();
    m_clip.intersect(toQRect(deviceRect(rect)));
    applyClip();
}

void PainterDc::excludeClipRect(const Rect& rect) {
    flushLines();
    constexpr int kAll = kCoordinateLimit;
    // The square stands for the whole plane. It reaches as far as device() lets coordinates go, so
    // it contains whatever deviceRect can return.
    m_clip.exclude(toQRect(deviceRect(rect)), QRegion(-kAll, -kAll, 2 * kAll, 2 * kAll));
    applyClip();
}

void PainterDc::fixClipBound() {
    flushLines();
    m_clip.fixBound();
}

void PainterDc::selectClipRegion(const std::vector<Rect>* rects) {
    flushLines();
    m_clip.select(rects, [this](const Rect& r) { return deviceRect(r); });
    applyClip();
}

void PainterDc::offsetClip(Point by) {
    flushLines();
    // The distance is the difference of two mapped points, so the origin of the mapping cancels
    // out. With an origin at 100 and a scale of 2, an offset of 5 gives 110 - 100 = 10 pixels.
    const Point a = device({0, 0});
    const Point b = device(by);
    m_clip.offset(b.x - a.x, b.y - a.y);
    applyClip();
}

void PainterDc::onSave() {
    flushLines();
    // One entry for each save, so that onRestore can use the depth as an index.
    m_savedClips.push_back(m_clip);
}

void PainterDc::onRestore(std::size_t depth) {
    flushLines();
    if (depth < m_savedClips.size()) {
        // Goes back to the clip saved at depth and drops that entry and those above it: after
        // three saves, a restore to depth 1 takes the second clip and leaves one entry. A depth
        // without an entry leaves the clip alone.
        m_clip = m_savedClips[depth];
        m_savedClips.resize(depth);
        applyClip();
    }
}

QRectF PainterDc::visibleBounds() const {
    // The device's rectangle is taken back through the base transform, into the coordinates
    // figures are built in, and then narrowed to the clip's bounds.
    QRectF bounds =
        m_base.inverted().mapRect(QRectF(0, 0, m_painter.device()->width(), m_painter.device()->height()));
    if (const std::optional<QRegion> clip = m_clip.effective()) {
        bounds &= QRectF(clip->boundingRect());
    }
    return bounds;
}

// ---- styles ----

Point PainterDc::device(Point logical) const {
    constexpr int kLimit = kCoordinateLimit;
    const Point d = mapping().toDevice(logical);
    // Clamping keeps extreme input from overflowing the sums and differences made from these
    // points later.
    return {std::clamp(d.x, -kLimit, kLimit), std::clamp(d.y, -kLimit, kLimit)};
}

Rect PainterDc::deviceRect(const Rect& logical) const {
    // Mapping can swap the sides, as when y grows upwards, so they are put in order again after
    // it.
    return normalisedRect(device({logical.left, logical.top}), device({logical.right, logical.bottom}));
}

int PainterDc::penWidth() const {
    const int w = state().pen.width;
    // A width of 0 or less means one pixel at any scale, and a positive width never shrinks below
    // one pixel.
    return w <= 0 ? 1 : std::clamp(mapping().widthToDevice(w), 1, kCoordinateLimit);
}

bool PainterDc::penIsDashed() const {
    // Only pens one device pixel wide are dashed. A wider one is drawn solid, whatever its style.
    return !dashRuns(state().pen.style).empty() && penWidth() == 1;
}

Rgb PainterDc::opColour(Rgb colour, RasterOp op) const {
    switch (op) {
    case RasterOp::Black:
        return kBlack;
    case RasterOp::White:
        return kWhite;
    case RasterOp::NotCopyPen:
        // Where the device mixes pixels, the composition mode already inverts the source, and
        // inverting here too would cancel it.
        return mixesPixels() ? colour : inverse(colour);
    default:
        return colour;
    }
}

// Prepares transform and composition mode for one drawing operation; on false the caller must draw
// nothing. With forText the base transform and plain painting are used whatever op is, so such
// callers pass coordinates without onFigure.
bool PainterDc::beginFigure(RasterOp op, bool forText) {
    const QTransform& transform = forText ? m_base : m_figure;
    if (m_painter.worldTransform() != transform) {
        m_painter.setWorldTransform(transform);
    }
    if (op == RasterOp::Nop) {
        return false;
    }
    m_painter.setCompositionMode(mixesPixels() && !forText ? compositionFor(op)
                                                           : QPainter::CompositionMode_SourceOver);
    return true;
}

QPen PainterDc::outlinePen(Rgb colour, bool dashed) const {
    const int w = penWidth();
    QPen pen(toQColor(colour), w);
    // Wide pens get round ends and joins. One-pixel pens get flat ends, which keep dashes from
    // growing into their gaps.
    pen.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(w > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    if (dashed) {
        std::vector<double> runs = dashRuns(state().pen.style);
        QList<qreal> pattern;
        // Qt counts dash lengths in pen widths, and a dashed pen is one pixel wide, so these are
        // pixels. At 192 pixels per inch the dash pattern of 18 and 6 becomes 36 and 12.
        const double scale = pixelsPerInch().width / kScreenPixelsPerInch;
        for (const double run : runs) {
            pattern.push_back(std::max(1.0, run * scale));
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

void PainterDc::strokeOutline(const QPainterPath& path) {
    if (penIsNull()) {
        return;
    }
    const RasterOp op = state().rasterOp;
    if (!beginFigure(op)) {
        return;
    }
    m_painter.setBrush(Qt::NoBrush);
    const bool dashed = penIsDashed();
    // In opaque mode the whole line is first drawn solid in the background colour. The dashes then
    // go over it, so the gaps show that colour.
    if (dashed && state().backgroundMode == BackgroundMode::Opaque) {
        QPen gaps = outlinePen(opColour(state().backgroundColour, op), false);
        m_painter.setPen(gaps);
        m_painter.drawPath(onFigure(path));
    }
    m_painter.setPen(outlinePen(opColour(state().pen.colour, op), dashed));
    m_painter.drawPath(onFigure(path));
}

// Must follow a successful beginFigure, as in fillPath, because it draws with the transform and
// mode set there.
void PainterDc::drawHatch(const QPainterPath& path, Hatch hatch, Rgb colour) {
    const Size ppi = pixelsPerInch();
    // The cell and line thickness scale with the resolution: 8 pixels and 1 at 96 pixels per inch,
    // 50 and 6.25 at 600.
    const double cellX = std::max(1.0, ppi.width / kHatchCellsPerInch);
    const double cellY = std::max(1.0, ppi.height / kHatchCellsPerInch);
    const double thick = std::max(1.0, ppi.height / kScreenPixelsPerInch);
    // Lines are made only for the part that can be seen, which keeps their number down for large
    // figures.
    const QRectF bounds = path.boundingRect() & visibleBounds();
    if (bounds.isEmpty()) {
        return;
    }
    // The grid hangs on the brush origin, not on the figure, so the hatches of adjoining figures
    // line up.
    const Point origin = state().brushOrigin;
    QPainterPath lines;
    long long count = 0;
    // Lines where (x - origin) / cellX · a + (y - origin) / cellY · b is a whole number, for the
    // direction (a, b) of the hatch: each line's first pixel row or column is on the grid, as on
    // the screen.
    const auto family = [&](int a, int b) {
        const auto at = [&](double x, double y) {
            return a * (x - origin.x) / cellX + b * (y - origin.y) / cellY;
        };
        // The line number changes linearly over the plane, so its extremes over the bounds are at
        // the corners. One more line is taken on each side for those whose thickness reaches in.
        const double corners[] = {at(bounds.left(), bounds.top()), at(bounds.right(), bounds.top()),
                                  at(bounds.left(), bounds.bottom()), at(bounds.right(), bounds.bottom())};
        const double lo = std::floor(*std::min_element(std::begin(corners), std::end(corners))) - 1;
        const double hi = std::ceil(*std::max_element(std::begin(corners), std::end(corners))) + 1;
        // A family that does not fit in what is left of the limit is dropped whole. For a crossed
        // hatch the first family may thus be drawn without the second.
        if (hi - lo > static_cast<double>(kMaxHatchLines - count)) {
            return;
        }
        count += static_cast<long long>(hi - lo);
        const double half = thick / 2;
        for (double k = lo; k <= hi; ++k) {
            if (b == 0) { // vertical
                const double x = origin.x + k * cellX + half;
                lines.moveTo(x, bounds.top() - thick);
                lines.lineTo(x, bounds.bottom() + thick);
            } else if (a == 0) { // horizontal
                const double y = origin.y + k * cellY + half;
                lines.moveTo(bounds.left() - thick, y);
                lines.lineTo(bounds.right() + thick, y);
            } else {
                // a · (x - ox) / cellX + b · (y - oy) / cellY = k, through the pixel centres.
                const double x0 = bounds.left() - cellX;
                // The ends lie a cell outside the bounds, so the clip to the figure cuts them off
                // and no flat line end shows.
                const double x1 = bounds.right() + cellX;
                const auto yAt = [&](double x) {
                    return origin.y + (k - a * (x - origin.x) / cellX) * cellY / b;
                };
                lines.moveTo(x0 + 0.5, yAt(x0) + 0.5);
                lines.lineTo(x1 + 0.5, yAt(x1) + 0.5);
            }
        }
    };
    switch (hatch) {
    case Hatch::Horizontal:
        family(0, 1);
        break;
    case Hatch::Vertical:
        family(1, 0);
        break;
    case Hatch::ForwardDiagonal: // "\": down to the right
        family(1, -1);
        break;
    case Hatch::BackDiagonal: // "/": up to the right
        family(1, 1);
        break;
    case Hatch::Cross:
        family(0, 1);
        family(1, 0);
        break;
    case Hatch::DiagonalCross:
        family(1, -1);
        family(1, 1);
        break;
    }
    // The figure's clip is put on top of the current one only between save and restore. Afterwards
    // the painter's clip is again the one recorded in m_appliedClip, which applyClip depends on.
    m_painter.save();
    m_painter.setClipPath(onFigure(path), Qt::IntersectClip);
    QPen pen(toQColor(colour), thick);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(onFigure(lines));
    m_painter.restore();
}

void PainterDc::fillPath(const QPainterPath& path, const Brush& brush, bool opaque) {
    const RasterOp op = state().rasterOp;
    if (brush.style == BrushStyle::Hollow || !beginFigure(op)) {
        return;
    }
    m_painter.setPen(Qt::NoPen);
    if (brush.style == BrushStyle::Solid) {
        m_painter.setBrush(toQColor(opColour(brush.colour, op)));
        m_painter.drawPath(onFigure(path));
        return;
    }
    // For a hatch, opaque means that the background colour is painted between the lines. A solid
    // brush has returned above, so the flag does not affect it.
    if (opaque) {
        m_painter.setBrush(toQColor(opColour(state().backgroundColour, op)));
        m_painter.drawPath(onFigure(path));
    }
    drawHatch(path, brush.hatch, opColour(brush.colour, op));
}

QRectF PainterDc::outlineRect(const Rect& box) const {
    // The pen is centred on its path. An inset of 0.5 takes a box from 0 to 10 to the pixel
    // centres 0.5 and 9.5, covering pixels 0 to 9. An inside frame 4 wide runs from 2 to 8
    // instead, so the whole stroke stays within 0 to 10.
    const double inset = state().pen.style == PenStyle::InsideFrame ? penWidth() / 2.0 : 0.5;
    const double w = std::max(0.0, box.right - box.left - 2 * inset);
    const double h = std::max(0.0, box.bottom - box.top - 2 * inset);
    return QRectF(box.left + inset, box.top + inset, w, h);
}

QRectF PainterDc::interiorRect(const Rect& box) const {
    // Without an outline the fill ends one pixel short at the right and bottom: a box from 0 to 10
    // fills 0 to 9. With a pen the fill takes the outline's own rectangle, and the stroke covers
    // its edge.
    if (penIsNull()) {
        return QRectF(box.left, box.top, std::max(0, box.right - box.left - 1),
                      std::max(0, box.bottom - box.top - 1));
    }
    return outlineRect(box);
}

void PainterDc::drawClosed(const QPainterPath& fill, const QPainterPath& outline) {
    const bool opaque = state().backgroundMode == BackgroundMode::Opaque;
    // The fill comes first so that the outline lies over its edge.
    if (!fillWithOutline(fill, outline, opaque)) {
        fillPath(fill, state().brush, opaque);
        strokeOutline(outline);
    }
}

// Draws fill and outline as one path with pen and brush when writing PDF. It returns false when
// the two need separate steps, as hatches, opaque dashed outlines and differing paths do. Nothing
// has been drawn then, and drawClosed does both.
bool PainterDc::fillWithOutline(const QPainterPath& fill, const QPainterPath& outline, bool opaque) {
    const Brush& brush = state().brush;
    if (!m_writesPdf || penIsNull() || brush.style != BrushStyle::Solid || (opaque && penIsDashed()) ||
        !(fill == outline)) {
        return false;
    }
    const RasterOp op = state().rasterOp;
    if (!beginFigure(op)) {
        // With Nop there is nothing to paint, so the figure counts as done; false would only send
        // drawClosed through the same check twice.
        return true;
    }
    m_painter.setPen(outlinePen(opColour(state().pen.colour, op), penIsDashed()));
    m_painter.setBrush(toQColor(opColour(brush.colour, op)));
    m_painter.drawPath(onFigure(outline));
    return true;
}

// ---- lines ----

void PainterDc::flushLines() {
    if (!m_linesPending) {
        return;
    }
    // The flag and m_lines are reset before stroking, so the next lineTo starts a new path.
    m_linesPending = false;
    const QPainterPath lines = std::move(m_lines);
    m_lines = QPainterPath();
    strokeOutline(lines);
}

void PainterDc::moveTo(Point p) {
    // A move to where the chain stands, under a wide solid pen (round ends and joins), looks the
    // same on paper whether the chain goes on or starts afresh: in a PDF it goes on, written
    // shorter.
    const bool goesOn = m_writesPdf && m_linesPending && p == currentPosition() && !penIsNull() &&
                        !penIsDashed() && penWidth() > 1;
    // The comparison above needs the old position, so the base class moves it only now.
    BasicDc::moveTo(p);
    // Once set, this stays until the next lineTo, so a later move back to the same point cannot
    // join the chains again.
    m_newChain = m_newChain || !goesOn;
}

void PainterDc::lineTo(Point p) {
    // The start must be read before the base class moves the position to p. Both ends are mapped
    // now, so a later change of mapping does not move a pending line.
    const Point a = device(currentPosition());
    const Point b = device(p);
    BasicDc::moveTo(p);
    if (penIsNull()) {
        return;
    }
    // A MoveTo starts the dash pattern afresh, as a new subpath does.
    if (!m_linesPending || m_newChain) {
        m_lines.moveTo(a.x + 0.5, a.y + 0.5);
    }
    m_newChain = false;
    // Consecutive segments extend one subpath, so joins are drawn between them and a dash pattern
    // runs on across corners.
    m_lines.lineTo(b.x + 0.5, b.y + 0.5);
    m_linesPending = true;
}

void PainterDc::polyline(std::span<const Point> points) {
    flushLines();
    if (points.size() < 2) {
        return;
    }
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point d = device(points[i]);
        if (i == 0) {
            path.moveTo(d.x + 0.5, d.y + 0.5);
        } else {
            path.lineTo(d.x + 0.5, d.y + 0.5);
        }
    }
    strokeOutline(path);
}

// ---- polygons ----

void PainterDc::polyPolygon(std::span<const Point> points, std::span<const int> counts) {
    flushLines();
    QPainterPath path;
    // The polygons share one path, so the fill rule works across them: with the odd-even rule a
    // polygon inside another leaves a hole.
    path.setFillRule(state().fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t at = 0;
    for (const int count : counts) {
        // A negative count, or one that asks for more points than are left, ends the list; the
        // polygons before it are still drawn. As at never passes the size, the subtraction cannot
        // wrap.
        if (count < 0 || static_cast<std::size_t>(count) > points.size() - at) {
            break;
        }
        const auto n = static_cast<std::size_t>(count);
        // Polygons of fewer than two points add nothing to the path, but their points are still
        // stepped over below, so the next polygon starts at the right place.
        for (std::size_t i = 0; i < n && n >= 2; ++i) {
            const Point d = device(points[at + i]);
            if (i == 0) {
                path.moveTo(d.x + 0.5, d.y + 0.5);
            } else {
                path.lineTo(d.x + 0.5, d.y + 0.5);
            }
        }
        if (n >= 2) {
            path.closeSubpath();
        }
        at += n;
    }
    drawClosed(path, path);
}

void PainterDc::polygon(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    // Counts are ints, so a longer span is cut to the largest int instead of turning negative.
    const int count[] = {static_cast<int>(std::min<std::size_t>(points.size(), 0x7FFFFFFF))};
    polyPolygon(points, count);
}

// ---- rectangles and curves ----

void PainterDc::rectangle(const Rect& box) {
    flushLines();
    const Rect d = deviceRect(box);
    if (d.isEmpty()) {
        return;
    }
    QPainterPath fill;
    fill.addRect(interiorRect(d));
    QPainterPath outline;
    outline.addRect(outlineRect(d));
    drawClosed(fill, outline);
}

void PainterDc::roundRect(const Rect& box, Size corner) {
    flushLines();
    const Rect d = deviceRect(box);
    if (d.isEmpty()) {
        return;
    }
    // The corner size is the full width and height of the corner ellipse, so it is halved to
    // radii. Mapping can make it negative, hence the absolute value.
    const double rx = std::abs(mapping().widthToDevice(corner.width)) / 2.0;
    const double ry = std::abs(mapping().heightToDevice(corner.height)) / 2.0;
    const auto rounded = [&](const QRectF& r) {
        QPainterPath path;
        // Radii stop at half the side: a corner of 20 gives a radius of 10, but 4.5 in a rectangle
        // 9 wide.
        path.addRoundedRect(r, std::min(rx, r.width() / 2), std::min(ry, r.height() / 2), Qt::AbsoluteSize);
        return path;
    };
    drawClosed(rounded(interiorRect(d)), rounded(outlineRect(d)));
}

void PainterDc::ellipse(const Rect& box) {
    flushLines();
    const Rect d = deviceRect(box);
    if (d.isEmpty()) {
        return;
    }
    QPainterPath fill;
    fill.addEllipse(interiorRect(d));
    QPainterPath outline;
    outline.addEllipse(outlineRect(d));
    drawClosed(fill, outline);
}

// Draws arc, pie and chord, which differ only in how the path starts and whether it is closed and
// filled.
void PainterDc::drawCurve(const Rect& box, Point start, Point end, Curve curve) {
    flushLines();
    const Rect d = deviceRect(box);
    if (d.isEmpty()) {
        return;
    }
    const Point s = device(start);
    const Point e = device(end);
    const auto figure = [&](const QRectF& r, bool closed) {
        // The angles are taken from the rectangle being drawn, so they are worked out anew for
        // fill and outline, which can differ in size.
        const double a0 = radialAngle(r, s);
        double sweep = radialAngle(r, e) - a0;
        // The arc runs counterclockwise from start to end. From 90 to 0 degrees the difference of
        // -90 becomes 270, and equal angles give the full ellipse.
        while (sweep <= 0) {
            sweep += 360;
        }
        QPainterPath path;
        if (curve == Curve::Pie) {
            // Starting at the centre makes arcTo add the first straight side, and closing the path
            // adds the second. A chord starts on the ellipse, so closing it draws the line between
            // the arc's ends.
            path.moveTo(r.center());
            path.arcTo(r, a0, sweep);
        } else {
            path.arcMoveTo(r, a0);
            path.arcTo(r, a0, sweep);
        }
        if (closed) {
            path.closeSubpath();
        }
        return path;
    };
    if (curve == Curve::Arc) {
        strokeOutline(figure(outlineRect(d), false));
        return;
    }
    drawClosed(figure(interiorRect(d), true), figure(outlineRect(d), true));
}

void PainterDc::arc(const Rect& box, Point start, Point end) {
    drawCurve(box, start, end, Curve::Arc);
}

void PainterDc::pie(const Rect& box, Point start, Point end) {
    drawCurve(box, start, end, Curve::Pie);
}

void PainterDc::chord(const Rect& box, Point start, Point end) {
    drawCurve(box, start, end, Curve::Chord);
}

// ---- blocks ----

void PainterDc::fillRect(const Rect& rect, const Brush& brush) {
    flushLines();
    const Rect d = deviceRect(rect);
    if (d.isEmpty()) {
        return;
    }
    QPainterPath path;
    path.addRect(QRectF(toQRect(d)));
    const RasterOp saved = state().rasterOp;
    // fillPath takes the mix from the state, so it is set to plain copying for this call and put
    // back. The flush above has to come first, since pending lines are stroked with the operation
    // in the state.
    state().rasterOp = RasterOp::CopyPen;
    // Passing true paints the gaps of a hatch in the background colour, whatever the background
    // mode.
    fillPath(path, brush, true);
    state().rasterOp = saved;
}

void PainterDc::invertRect(const Rect& rect) {
    flushLines();
    const Rect d = deviceRect(rect);
    // Inverting needs the pixels already there, so nothing happens on a device that cannot mix.
    if (!mixesPixels() || d.isEmpty() || !beginFigure(RasterOp::Not)) {
        return;
    }
    // The mode set for Not ignores the source colour, so black has no influence on the result.
    m_painter.fillRect(toQRect(d), Qt::black);
}

bool PainterDc::floodFill(Point, Rgb, bool) {
    // False tells the caller that nothing was filled.
    return false;
}

// Fills with the brush or a fixed colour. It returns false, having painted nothing, for an
// operation it does not handle or one whose mix the device lacks; an empty rectangle counts as
// done.
bool PainterDc::patBlt(const Rect& rect, BlitOp op) {
    flushLines();
    const RasterOp saved = state().rasterOp;
    std::optional<Brush> brush;
    RasterOp mix = RasterOp::CopyPen;
    switch (op) {
    case BlitOp::Blackness:
        brush = Brush::solid(kBlack);
        break;
    case BlitOp::Whiteness:
        brush = Brush::solid(kWhite);
        break;
    case BlitOp::PatCopy:
        brush = state().brush;
        break;
    case BlitOp::PatInvert:
        brush = state().brush;
        mix = RasterOp::XorPen;
        break;
    case BlitOp::DstInvert:
        // Exclusive or with white flips each colour bit of the destination, which inverts it.
        brush = Brush::solid(kWhite);
        mix = RasterOp::XorPen;
        break;
    default:
        return false;
    }
    if (mix != RasterOp::CopyPen && !mixesPixels()) {
        return false;
    }
    const Rect d = deviceRect(rect);
    if (!d.isEmpty()) {
        QPainterPath path;
        path.addRect(QRectF(toQRect(d)));
        // Set only after the last early return, so the saved operation is put back on every path.
        state().rasterOp = mix;
        fillPath(path, *brush, true);
        state().rasterOp = saved;
    }
    return true;
}

bool PainterDc::stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                           Size sourceSize, BlitOp op) {
    flushLines();
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    bool invert = false;
    switch (op) {
    case BlitOp::SrcCopy:
        break;
    case BlitOp::NotSrcCopy:
        invert = true;
        break;
    case BlitOp::SrcPaint:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case BlitOp::SrcAnd:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case BlitOp::SrcInvert:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    default:
        return false;
    }
    // Or, and, and exclusive or combine with the pixels already there. Copying, plain or inverted,
    // works on any device.
    if (mode != QPainter::CompositionMode_SourceOver && !mixesPixels()) {
        return false;
    }
    if (source.isNull() || sourceSize.width == 0 || sourceSize.height == 0) {
        return false;
    }
    // Adds with saturation, since position and size can together exceed an int.
    const auto plus = [](int a, int b) {
        return static_cast<int>(std::clamp<long long>(
            static_cast<long long>(a) + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    const Point d0 = device(destination);
    const Point d1 =
        device({plus(destination.x, destinationSize.width), plus(destination.y, destinationSize.height)});
    if (d0.x == d1.x || d0.y == d1.y) {
        return true;
    }
    const Rect target = normalisedRect(d0, d1);
    const Rect from = normalisedRect(sourceOrigin, sourceSize);
    // A flip in the destination and one in the source cancel out, so the picture is mirrored only
    // when exactly one of them is reversed. The destination is compared after mapping, which may
    // itself swap the sides.
    const bool mirrorX = (d1.x < d0.x) != (sourceSize.width < 0);
    const bool mirrorY = (d1.y < d0.y) != (sourceSize.height < 0);
    QImage image = source.qimage().copy(toQRect(from));
    if (invert) {
        image.invertPixels();
    }
    // Used here for the base transform. The plain mode it sets is replaced on the next line, and
    // its result can be ignored because CopyPen never returns false.
    beginFigure(RasterOp::CopyPen, true);
    m_painter.setCompositionMode(mode);
    // For a mirrored axis the origin goes to the far edge and the direction is reversed: a target
    // from 10 to 30 starts at 30, and 0 to 20 then runs down to 10.
    m_painter.translate(mirrorX ? target.right : target.left, mirrorY ? target.bottom : target.top);
    m_painter.scale(mirrorX ? -1.0 : 1.0, mirrorY ? -1.0 : 1.0);
    m_painter.drawImage(QRectF(0, 0, target.right - target.left, target.bottom - target.top), image);
    // Takes back the translation and scale, which would otherwise move whatever is drawn next
    // under the current transform.
    m_painter.setWorldTransform(m_base);
    return true;
}

// ---- text ----

void PainterDc::drawText(Point p, std::string_view text, const TextOptions* options, const Rect* rect,
                         std::span<const int> advances) {
    flushLines();
    const Font& font = state().font;
    const Fonts::Realised& realised = m_fonts->at(font, mapping(), m_painter.device());
    const QString string = QString::fromStdU16String(model::Windows1252ToUtf16(text));
    // With no given advances and no justification the string can be drawn whole; otherwise
    // characters are placed one by one. That relies on one UTF-16 unit for each byte of text, as
    // the same index is used for both.
    const bool uniform = advances.empty() && state().breakCount == 0;

    // Offsets of each character from the start, when they are not the font's own.
    std::vector<double> offsets;
    double width = 0;
    if (uniform) {
        width = realised.advance(string);
    } else {
        // One entry more than there are characters: the last is the total width. Advances of 10
        // and 12 pixels without extras give 0, 10 and 22.
        offsets.assign(text.size() + 1, 0);
        const std::vector<int> extras = justificationExtras(text, state().breakExtra, state().breakCount);
        double at = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Given advances are logical and are mapped; characters beyond the end of the list use
            // the font's own width.
            const double advance = i < advances.size()
                                       ? mapping().widthToDevice(advances[i])
                                       : realised.advance(string.mid(static_cast<qsizetype>(i), 1));
            at = std::clamp<double>(at + advance + extras[i], -kCoordinateLimit, kCoordinateLimit);
            offsets[i + 1] = at;
        }
        width = offsets.back();
    }

    const TextAlign align = state().textAlign;
    const Point reference = align.updateCurrentPosition ? currentPosition() : p;
    const Point d = device(reference);
    // Left and top are distances from the reference point, not positions on the device, so that
    // alignment still holds once the text is turned about that point.
    double left = 0;
    switch (align.horizontal) {
    case TextHAlign::Left:
        break;
    case TextHAlign::Right:
        left = -width;
        break;
    case TextHAlign::Center:
        left = -width / 2;
        break;
    }
    double top = 0;
    switch (align.vertical) {
    case TextVAlign::Top:
        break;
    case TextVAlign::Baseline:
        top = -realised.ascent;
        break;
    case TextVAlign::Bottom:
        top = -(realised.ascent + realised.descent);
        break;
    }
    // Done before the returns below, so the position also moves when nothing is drawn. It goes
    // past the text's far end, to the right or left by alignment, and stays put for centred text.
    if (align.updateCurrentPosition) {
        const double moved = align.horizontal == TextHAlign::Left    ? width
                             : align.horizontal == TextHAlign::Right ? -width
                                                                     : 0;
        BasicDc::moveTo(mapping().toLogical({d.x + static_cast<int>(std::lround(moved)), d.y}));
    }

    const Rect box = rect ? deviceRect(*rect) : Rect{};
    const bool clipped = options && options->clipped && rect;
    if (!beginFigure(RasterOp::CopyPen, true)) {
        return;
    }
    if (options && options->opaque && rect) {
        // This block is painted even for empty text, and before the save, so neither the text's
        // clip nor its rotation affects it.
        m_painter.fillRect(toQRect(box), toQColor(state().backgroundColour));
    }
    if (text.empty()) {
        return;
    }
    m_painter.save();
    if (clipped) {
        // Set before the rotation, so the clip rectangle stays upright while the text turns.
        m_painter.setClipRect(toQRect(box), Qt::IntersectClip);
    }
    // The text is placed relative to its reference point, about which an escapement turns it.
    m_painter.translate(d.x, d.y);
    // Escapement counts tenths of a degree counterclockwise and Qt turns clockwise, hence the
    // sign: 900 becomes -90.
    m_painter.rotate(-font.escapement / 10.0);
    if (state().backgroundMode == BackgroundMode::Opaque) {
        m_painter.fillRect(QRectF(left, top, width, realised.ascent + realised.descent),
                           toQColor(state().backgroundColour));
    }
    m_painter.setFont(realised.font);
    m_painter.setPen(toQColor(state().textColour));
    m_painter.scale(realised.scale, realised.scale);
    // Everything after the scale call is multiplied by it, so positions are divided first. With
    // scale 2, top 0 and ascent 40, the baseline is given as 20 and lands at 40.
    const double baseline = (top + realised.ascent) / realised.scale;
    if (uniform) {
        m_painter.drawText(QPointF(left / realised.scale, baseline), string);
    } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
            m_painter.drawText(QPointF((left + offsets[i]) / realised.scale, baseline),
                               string.mid(static_cast<qsizetype>(i), 1));
        }
    }
    m_painter.restore();
}

void PainterDc::textOut(Point p, std::string_view text) {
    drawText(p, text, nullptr, nullptr, {});
}

void PainterDc::extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                           std::span<const int> advances) {
    drawText(p, text, &options, rect, advances);
}

Size PainterDc::textExtent(std::string_view text) {
    const Fonts::Realised& realised = m_fonts->at(state().font, mapping(), m_painter.device());
    // Measured with the same realised font and the same extras as drawText uses, so the extent
    // agrees with text drawn without given advances. Nothing is painted, so pending lines can
    // wait.
    double width = realised.advance(QString::fromStdU16String(model::Windows1252ToUtf16(text)));
    for (const int extra : justificationExtras(text, state().breakExtra, state().breakCount)) {
        width += extra;
    }
    // Rounded up so that the reported width is not less than the text needs, and clamped before
    // the conversion to int.
    const auto clamped =
        static_cast<int>(std::clamp<double>(std::ceil(width), -kCoordinateLimit, kCoordinateLimit));
    return {mapping().widthToLogical(clamped), mapping().heightToLogical(realised.height())};
}

TextMetrics PainterDc::textMetrics() {
    const Fonts::Realised& r = m_fonts->at(state().font, mapping(), m_painter.device());
    const Mapping& m = mapping();
    const int ascent = static_cast<int>(std::lround(r.ascent));
    // Taken as the rest of the height so that the two add up in pixels. An ascent of 12.5 and
    // descent of 3.5 give 13 and 3 for a height of 16, where rounding each would give 17.
    const int descent = r.height() - ascent;
    const int em = static_cast<int>(std::lround(r.font.pixelSize() * r.scale));
    // The part of the cell beyond the font's pixel size, never negative even when the cell is
    // smaller.
    const int internalLeading = std::max(0, r.height() - em);
    return {m.heightToLogical(r.height()),
            m.heightToLogical(ascent),
            m.heightToLogical(descent),
            m.heightToLogical(internalLeading),
            m.widthToLogical(static_cast<int>(std::lround(r.metrics.averageCharWidth() * r.scale))),
            m.widthToLogical(static_cast<int>(std::lround(r.metrics.maxWidth() * r.scale)))};
}

} // namespace quillet::platform
