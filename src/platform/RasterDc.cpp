#include "platform/RasterDc.h"

#include "platform/FontRealiser.h"
#include "platform/FontText.h"
#include "platform/Image.h"
#include "platform/OutlinePath.h"
#include "platform/PenStroke.h"
#include "platform/PreparedText.h"
#include "platform/PreparedTextCache.h"
#include "platform/Rasteriser.h"
#include "platform/SpanUnion.h"
#include "platform/TernaryRop.h"
#include "platform/TextJustification.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace quillet::platform {

namespace {

QImage& prepared(QImage& surface) {
    if (surface.format() != QImage::Format_RGB32) {
        surface.convertTo(QImage::Format_RGB32);
    }
    return surface;
}

std::uint32_t* surfaceBits(QImage& surface) {
    return surface.isNull() ? nullptr : reinterpret_cast<std::uint32_t*>(surface.bits());
}

// The longest period of the dash patterns below.
constexpr std::size_t kMaxDashPeriod = 24;

// Dash patterns of one-pixel pens, as runs of pixels: on, off, on, off ...
std::span<const int> dashRuns(PenStyle style) {
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash:
        return dash;
    case PenStyle::Dot:
        return dot;
    case PenStyle::DashDot:
        return dashDot;
    case PenStyle::DashDotDot:
        return dashDotDot;
    default:
        return {};
    }
}

} // namespace

// What a one-pixel pen paints at each step along a line: the pen where its pattern is on, the
// background in the gaps in opaque mode, nothing in the gaps in transparent mode.
class RasterDc::LineStyle {
public:
    LineStyle(std::span<const int> runs, const Paint& pen, std::optional<Paint> gap)
        : m_pen(pen), m_gap(gap) {
        // One period of the pattern, unrolled.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            for (int k = 0; k < runs[i] && m_period < m_on.size(); ++k) {
                m_on[m_period++] = i % 2 == 0;
            }
        }
    }
    const Paint* at(long long step) const {
        const auto period = static_cast<long long>(m_period);
        if (m_period == 0) {
            return &m_pen;
        }
        if (step >= 0 && step <= 0xFFFFFFFF) {
            // The usual step, divided in 32 bits, a fraction of the time of a 64-bit division.
            return atPhase(static_cast<std::uint32_t>(step) % static_cast<std::uint32_t>(m_period));
        }
        const long long phase = step % period; // one division: the remainder's sign is step's
        return atPhase(static_cast<std::size_t>(phase < 0 ? phase + period : phase));
    }
    // As at(step) for the step whose place in the pattern is phase (0 ≤ phase < period()).
    const Paint* atPhase(std::size_t phase) const {
        if (m_period == 0 || m_on[phase]) {
            return &m_pen;
        }
        return m_gap ? &*m_gap : nullptr;
    }
    std::size_t period() const { return m_period; }
    // One period: where the pen draws.
    std::span<const bool> pattern() const { return {m_on.data(), m_period}; }
    const Paint& pen() const { return m_pen; }
    // What the gaps are painted with; none when they are left alone.
    const Paint* gap() const { return m_gap ? &*m_gap : nullptr; }

private:
    Paint m_pen;
    std::optional<Paint> m_gap;
    std::array<bool, kMaxDashPeriod> m_on{};
    std::size_t m_period = 0;
};

namespace {

// std::llround of a value that is not negative, without the library call: the whole part and
// the fraction are exact.
long long roundNotNegative(double v) {
    if (!(v < 4e18)) {
        return std::llround(v);
    }
    const auto whole = static_cast<long long>(v);
    return v - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// a + b kept within the int range: callers' points and sizes may each lie anywhere in it.
int plus(int a, int b) {
    return static_cast<int>(std::clamp<long long>(
        static_cast<long long>(a) + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Rect intersected(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QColor toQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

// Paints the parts of the spans it receives that mask leaves free.
class MaskedPaintSink final : public SpanSink {
public:
    MaskedPaintSink(SpanPainter& painter, const Paint& paint, PixelMask mask)
        : m_painter(painter), m_paint(paint), m_mask(std::move(mask)) {}
    void span(int y, int x0, int x1) override {
        int start = x0;
        for (int x = x0; x <= x1; ++x) {
            if (x == x1 || m_mask.test(x, y)) {
                if (start < x) {
                    m_painter.fill(y, start, x, m_paint);
                }
                start = x + 1;
            }
        }
    }

private:
    SpanPainter& m_painter;
    const Paint& m_paint;
    PixelMask m_mask;
};

// Operations that give the same result when applied twice with the same source: overlapping
// parts of a figure do no harm under them.
bool idempotent(RasterOp op) {
    switch (op) {
    case RasterOp::Black:
    case RasterOp::White:
    case RasterOp::CopyPen:
    case RasterOp::NotCopyPen:
    case RasterOp::MaskPen:
    case RasterOp::MergePen:
    case RasterOp::MaskNotPen:
    case RasterOp::MergeNotPen:
    case RasterOp::Nop:
        return true;
    default:
        return false;
    }
}

// Operations whose result does not depend on the pixel painted over: what is painted last
// stays, whatever was painted there before.
bool overwrites(RasterOp op) {
    return op == RasterOp::CopyPen || op == RasterOp::NotCopyPen || op == RasterOp::Black ||
           op == RasterOp::White;
}

} // namespace

RasterDc::RasterDc(QImage& surface, Size pixelsPerInch)
    : BasicDc(pixelsPerInch), m_surface(prepared(surface)),
      m_spans(surfaceBits(m_surface), static_cast<int>(m_surface.bytesPerLine() / 4), m_surface.width(),
              m_surface.height()) {
    m_hatchScale = std::max(1, (BasicDc::pixelsPerInch().height + 48) / 96);
    updateClip();
}

RasterDc::~RasterDc() {
    flushLines();
    if (m_painter) {
        m_painter->end();
    }
}

QPainter& RasterDc::painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_surface);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, false);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painterClipStale = true;
    }
    if (m_painterClipStale) {
        m_painter->setClipRegion(m_visible);
        m_painterClipStale = false;
    }
    return *m_painter;
}

void RasterDc::updateClip() {
    QRegion visible(0, 0, m_surface.width(), m_surface.height());
    if (m_limit) {
        visible &= *m_limit;
    }
    if (const std::optional<QRegion> clip = m_clip.effective()) {
        visible &= *clip;
    }
    if (m_band) {
        m_wholeTop = visible.boundingRect().top();
        m_wholeIsRect = visible.rectCount() <= 1;
        visible &= QRegion(0, m_band->first, m_surface.width(), m_band->second - m_band->first);
    }
    std::vector<Rect> rects;
    for (const QRect& q : visible) {
        rects.push_back({q.left(), q.top(), q.right() + 1, q.bottom() + 1});
    }
    m_spans.setClip(std::move(rects));
    m_visible = std::move(visible);
    m_painterClipStale = true;
}

void RasterDc::setClipLimit(std::optional<QRegion> region) {
    flushLines();
    m_limit = std::move(region);
    updateClip();
}

void RasterDc::setBand(int top, int bottom) {
    flushLines();
    m_band = std::pair{top, std::max(top, bottom)};
    updateClip();
}

void RasterDc::intersectClipRect(const Rect& rect) {
    flushLines();
    m_clip.intersect(toQRect(deviceRect(rect)));
    updateClip();
}

void RasterDc::excludeClipRect(const Rect& rect) {
    flushLines();
    m_clip.exclude(toQRect(deviceRect(rect)), QRegion(0, 0, m_surface.width(), m_surface.height()));
    updateClip();
}

void RasterDc::fixClipBound() {
    flushLines();
    m_clip.fixBound();
}

void RasterDc::selectClipRegion(const std::vector<Rect>* rects) {
    flushLines();
    m_clip.select(rects, [this](const Rect& r) { return deviceRect(r); });
    updateClip();
}

void RasterDc::offsetClip(Point by) {
    flushLines();
    const Point a = device({0, 0});
    const Point b = device(by);
    m_clip.offset(b.x - a.x, b.y - a.y);
    updateClip();
}

void RasterDc::onSave() {
    m_savedClips.push_back(m_clip);
}

void RasterDc::onRestore(std::size_t depth) {
    flushLines();
    if (depth < m_savedClips.size()) {
        m_clip = m_savedClips[depth];
        m_savedClips.resize(depth);
        updateClip();
    }
}

// ---- styles ----

Point RasterDc::device(Point logical) const {
    // Far beyond any surface, and far enough from the int limits that the figures' own
    // arithmetic (pen bands, corners) cannot overflow.
    constexpr int kLimit = kCoordinateLimit;
    const Point d = mapping().toDevice(logical);
    return {std::clamp(d.x, -kLimit, kLimit), std::clamp(d.y, -kLimit, kLimit)};
}

Rect RasterDc::deviceRect(const Rect& logical) const {
    return normalisedRect(device({logical.left, logical.top}), device({logical.right, logical.bottom}));
}

int RasterDc::penWidth() const {
    const int w = state().pen.width;
    return w <= 0 ? 1 : std::clamp(mapping().widthToDevice(w), 1, kMaxPenPixels);
}

bool RasterDc::penIsStyled() const {
    return !dashRuns(state().pen.style).empty() && penWidth() == 1;
}

Paint RasterDc::penPaint() const {
    return Paint::solid(packRgb(state().pen.colour), state().rasterOp);
}

Paint RasterDc::backgroundPaint() const {
    return Paint::solid(packRgb(state().backgroundColour), state().rasterOp);
}

std::optional<Paint> RasterDc::brushPaint(const Brush& brush, RasterOp op, bool opaque) const {
    switch (brush.style) {
    case BrushStyle::Hollow:
        return std::nullopt;
    case BrushStyle::Solid:
        return Paint::solid(packRgb(brush.colour), op);
    case BrushStyle::Hatched: {
        Paint p = Paint::solid(packRgb(brush.colour), op);
        p.hatched = true;
        p.hatch = brush.hatch;
        p.background = packRgb(state().backgroundColour);
        p.opaque = opaque;
        p.origin = state().brushOrigin;
        p.scale = m_hatchScale;
        return p;
    }
    case BrushStyle::Pattern: {
        Paint p = Paint::solid(packRgb(state().textColour), op);
        p.pattern = brush.pattern.get();
        p.background = packRgb(state().backgroundColour);
        p.origin = state().brushOrigin;
        return p;
    }
    }
    return std::nullopt;
}

std::optional<Paint> RasterDc::brushPaint() const {
    return brushPaint(state().brush, state().rasterOp, state().backgroundMode == BackgroundMode::Opaque);
}

// The box the outline band lies in: the figure's own box for inside-frame and one-pixel pens,
// else the box grown so the band is centred on the figure's outermost pixels.
Rect RasterDc::outlineBox(const Rect& box) const {
    const int w = penWidth();
    if (w == 1 || state().pen.style == PenStyle::InsideFrame) {
        return box;
    }
    const int before = w / 2;
    const int after = w - 1 - before;
    return {box.left - before, box.top - before, box.right + after, box.bottom + after};
}

// ---- lines ----

RasterDc::LineStyle RasterDc::lineStyle() const {
    std::optional<Paint> gap;
    if (state().backgroundMode == BackgroundMode::Opaque) {
        gap = backgroundPaint();
    }
    return LineStyle(penWidth() == 1 ? dashRuns(state().pen.style) : std::span<const int>{}, penPaint(), gap);
}

[[gnu::always_inline]] inline void RasterDc::plot(const LineStyle& style, int x, int y, long long step) {
    if (const Paint* paint = style.at(step)) {
        m_spans.fillPixel(x, y, *paint);
    }
}

void RasterDc::drawSegments(std::span<const Point> device, bool closed) {
    if (penIsNull() || device.empty()) {
        return;
    }
    const std::size_t segments = closed ? device.size() : device.size() - 1;
    const int w = penWidth();
    const Rect bounds = m_spans.clipBounds();
    if (w == 1) {
        const bool styled = penIsStyled();
        if (!styled) {
            // A solid pen needs no pattern: each segment is one walk.
            const Paint paint = penPaint();
            for (std::size_t i = 0; i < segments; ++i) {
                const Point a = device[i];
                const Point b = device[(i + 1) % device.size()];
                if (const auto walk = lineWalk(a, b, bounds)) {
                    m_spans.fillLine(*walk, paint);
                }
                m_styleStep += std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                                        std::llabs(static_cast<long long>(b.y) - a.y));
            }
            return;
        }
        const LineStyle style = lineStyle();
        for (std::size_t i = 0; i < segments; ++i) {
            const Point a = device[i];
            const Point b = device[(i + 1) % device.size()];
            if (styled && style.period() > 0) {
                // The pattern's place is carried from pixel to pixel along the walk.
                if (const auto walk = lineWalk(a, b, bounds)) {
                    const auto period = static_cast<long long>(style.period());
                    const auto phase =
                        static_cast<std::size_t>((((m_styleStep + walk->first) % period) + period) % period);
                    m_spans.fillPatternedLine(*walk, style.pattern(), phase, style.pen(), style.gap());
                }
            } else if (styled) {
                forEachLinePixel(a, b, bounds,
                                 [&](int x, int y, long long k) { plot(style, x, y, m_styleStep + k); });
            } else if (const auto walk = lineWalk(a, b, bounds)) {
                m_spans.fillLine(*walk, penPaint());
            }
            m_styleStep += std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                                    std::llabs(static_cast<long long>(b.y) - a.y));
        }
        return;
    }
    if (!penIsRound()) {
        // Square or flat ends and bevelled or mitred corners belong to the line as a whole.
        Rect extent{device[0].x, device[0].y, device[0].x + 1, device[0].y + 1};
        for (const Point p : device) {
            extent = {std::min(extent.left, p.x), std::min(extent.top, p.y), std::max(extent.right, p.x + 1),
                      std::max(extent.bottom, p.y + 1)};
        }
        const int reach = kMiterReach * w;
        SpanUnion band(intersected(
            {extent.left - reach, extent.top - reach, extent.right + reach, extent.bottom + reach}, bounds));
        if (!band.bounds().isEmpty()) {
            fillStroke(device, closed, w, state().pen.cap, state().pen.join, band.bounds(), band);
            const Paint paint = penPaint();
            band.forEachRun([&](int y, int x0, int x1) { m_spans.fill(y, x0, x1, paint); });
        }
        return;
    }
    std::vector<WideSegment>& wide = m_wideSegments;
    wide.clear();
    for (std::size_t i = 0; i < segments; ++i) {
        wide.push_back({device[i], device[(i + 1) % device.size()]});
    }
    paintWideLines(wide, w, penPaint());
}

// Wide lines: the segments and their round ends overlap, so they are merged first.
void RasterDc::paintWideLines(std::span<const WideSegment> segments, int w, const Paint& paint) {
    if (segments.empty()) {
        return;
    }
    Rect extent{segments[0].a.x, segments[0].a.y, segments[0].a.x + 1, segments[0].a.y + 1};
    for (const WideSegment& s : segments) {
        for (const Point p : {s.a, s.b}) {
            extent = {std::min(extent.left, p.x), std::min(extent.top, p.y), std::max(extent.right, p.x + 1),
                      std::max(extent.bottom, p.y + 1)};
        }
    }
    extent = {extent.left - w, extent.top - w, extent.right + w, extent.bottom + w};
    if (w <= kDirectWideLine && idempotent(paint.op)) {
        // Narrow lines overlap by a few pixels where their parts meet, which such an operation
        // may paint twice: cheaper than gathering their union first. Each line is its band and
        // the discs at its ends; a point where one line ends and the next begins has its disc
        // painted once.
        const Rect bounds = intersected(extent, m_spans.clipBounds());
        if (bounds.isEmpty()) {
            return;
        }
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const WideSegment& s = segments[i];
            fillWideBand(s.a, s.b, w, bounds, m_spans, paint);
            if (i == 0 || segments[i - 1].b != s.a) {
                fillEndDisc(s.a, w, bounds, m_spans, paint);
            }
            fillEndDisc(s.b, w, bounds, m_spans, paint);
        }
        return;
    }
    SpanUnion& band = m_wideBand;
    band.reset(intersected(extent, m_spans.clipBounds()));
    if (band.bounds().isEmpty()) {
        return;
    }
    for (const WideSegment& s : segments) {
        fillWideLine(s.a, s.b, w, band.bounds(), band);
    }
    band.forEachRun([&](int y, int x0, int x1) { m_spans.fill(y, x0, x1, paint); });
}

void RasterDc::flushLines() {
    if (m_pendingLines) {
        PendingLines pending = std::move(*m_pendingLines);
        m_pendingLines.reset();
        paintWideLines(pending.segments, pending.width, pending.paint);
        // The list's storage serves the next lines gathered.
        pending.segments.clear();
        m_spareSegments = std::move(pending.segments);
    }
}

PixelMask RasterDc::outlineMask(std::span<const Point> device, std::span<const int> counts) const {
    const int w = penWidth();
    Rect extent{};
    if (!device.empty()) {
        extent = {device[0].x, device[0].y, device[0].x + 1, device[0].y + 1};
    }
    for (const Point p : device) {
        extent = {std::min(extent.left, p.x), std::min(extent.top, p.y), std::max(extent.right, p.x + 1),
                  std::max(extent.bottom, p.y + 1)};
    }
    const int reach = penIsRound() ? w : kMiterReach * w;
    PixelMask mask(
        intersected({extent.left - reach, extent.top - reach, extent.right + reach, extent.bottom + reach},
                    m_spans.clipBounds()));
    const LineStyle style = lineStyle();
    // Wide outlines overlap themselves; their union is gathered first and set in the mask once.
    std::optional<SpanUnion> band;
    if (w > 1) {
        band.emplace(mask.bounds());
    }
    std::size_t at = 0;
    for (const int count : counts) {
        if (count < 0 || static_cast<std::size_t>(count) > device.size() - at) {
            break;
        }
        const auto polygon = device.subspan(at, static_cast<std::size_t>(count));
        if (band && !penIsRound()) {
            fillStroke(polygon, true, w, state().pen.cap, state().pen.join, band->bounds(), *band);
            at += polygon.size();
            continue;
        }
        long long step = 0;
        for (std::size_t i = 0; polygon.size() >= 2 && i < polygon.size(); ++i) {
            const Point a = polygon[i];
            const Point b = polygon[(i + 1) % polygon.size()];
            if (band) {
                fillWideLine(a, b, w, band->bounds(), *band);
                continue;
            }
            forEachLinePixel(a, b, mask.bounds(), [&](int x, int y, long long k) {
                if (style.at(step + k) != nullptr) {
                    mask.set(x, y);
                }
            });
            step += std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                             std::llabs(static_cast<long long>(b.y) - a.y));
        }
        at += polygon.size();
    }
    if (band) {
        band->forEachRun([&](int y, int x0, int x1) { mask.span(y, x0, x1); });
    }
    return mask;
}

void RasterDc::moveTo(Point p) {
    BasicDc::moveTo(p);
    m_styleStep = 0;
}

void RasterDc::lineTo(Point p) {
    const Point ends[] = {device(currentPosition()), device(p)};
    BasicDc::moveTo(p);
    const int w = penWidth();
    if (penIsNull() || w == 1 || !idempotent(state().rasterOp) || !penIsRound()) {
        flushLines();
        drawSegments(ends, false);
        return;
    }
    // A wide pen under an operation that gives the same pixels however often it is applied:
    // the lines are gathered and painted as one union at the next other verb, so a chain of
    // thousands of lines that cover the same pixels paints them once instead of once a line.
    const Paint paint = penPaint();
    if (m_pendingLines &&
        (m_pendingLines->width != w || m_pendingLines->paint.colour != paint.colour ||
         m_pendingLines->paint.op != paint.op || m_pendingLines->segments.size() >= kMaxPendingLines)) {
        flushLines();
    }
    if (!m_pendingLines) {
        m_pendingLines.emplace(PendingLines{std::move(m_spareSegments), w, paint});
        m_pendingLines->segments.clear();
    }
    m_pendingLines->segments.push_back({ends[0], ends[1]});
}

void RasterDc::polyline(std::span<const Point> points) {
    flushLines();
    std::vector<Point>& mapped = m_mapped;
    mapped.clear();
    for (const Point p : points) {
        mapped.push_back(device(p));
    }
    if (mapped.size() >= 2) {
        m_styleStep = 0;
        drawSegments(mapped, false);
    }
}

// ---- polygons ----

void RasterDc::polyPolygon(std::span<const Point> points, std::span<const int> counts) {
    flushLines();
    std::vector<PointF>& fill = m_fillPoints;
    std::vector<Point>& mapped = m_mapped;
    fill.clear();
    mapped.clear();
    for (const Point p : points) {
        const Point d = device(p);
        mapped.push_back(d);
        fill.push_back({static_cast<double>(d.x), static_cast<double>(d.y)});
    }
    if (const auto paint = brushPaint()) {
        if (!penIsNull() && !idempotent(state().rasterOp)) {
            // Under an inverting operation the interior must leave out the outline's pixels,
            // or the edges would be inverted twice and vanish.
            MaskedPaintSink sink(m_spans, *paint, outlineMask(mapped, counts));
            fillPolygons(fill, counts, state().fillMode, m_spans.clipBounds(), sink);
        } else {
            fillPolygons(fill, counts, state().fillMode, m_spans.clipBounds(), m_spans, *paint);
        }
    }
    std::size_t at = 0;
    for (const int count : counts) {
        if (count < 0 || static_cast<std::size_t>(count) > mapped.size() - at) {
            break;
        }
        const auto n = static_cast<std::size_t>(count);
        if (n >= 2) {
            m_styleStep = 0;
            drawSegments(std::span<const Point>(mapped).subspan(at, n), true);
        }
        at += n;
    }
}

void RasterDc::polygon(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    const int count[] = {static_cast<int>(std::min<std::size_t>(points.size(), 0x7FFFFFFF))};
    polyPolygon(points, count);
}

// ---- rectangles and curves ----

void RasterDc::drawRectangle(const Rect& box) {
    const Rect bounds = m_spans.clipBounds();
    const auto brush = brushPaint();
    if (penIsNull()) {
        if (brush) {
            fillDeviceRect({box.left, box.top, box.right - 1, box.bottom - 1}, *brush);
        }
        return;
    }
    if (penIsStyled()) {
        // The outline pixel by pixel around the box, each once, so the pattern runs along it;
        // only the visible part is walked, with the steps counted from the top-left corner.
        const int l = box.left;
        const int t = box.top;
        const int r = box.right - 1;
        const int b = box.bottom - 1;
        const LineStyle style = lineStyle();
        const auto horizontal = [&](int y, int from, int to, int dir, long long firstStep) {
            if (y < bounds.top || y >= bounds.bottom) {
                return;
            }
            const int lo = std::max(std::min(from, to), bounds.left);
            const int hi = std::min(std::max(from, to), bounds.right - 1);
            for (int x = lo; x <= hi; ++x) {
                plot(style, x, y, firstStep + static_cast<long long>(x - from) * dir);
            }
        };
        const auto vertical = [&](int x, int from, int to, int dir, long long firstStep) {
            if (x < bounds.left || x >= bounds.right) {
                return;
            }
            const int lo = std::max(std::min(from, to), bounds.top);
            const int hi = std::min(std::max(from, to), bounds.bottom - 1);
            for (int y = lo; y <= hi; ++y) {
                plot(style, x, y, firstStep + static_cast<long long>(y - from) * dir);
            }
        };
        const long long width = static_cast<long long>(r) - l + 1;
        const long long height = static_cast<long long>(b) - t;
        horizontal(t, l, r, 1, 0);
        if (b > t) {
            vertical(r, t + 1, b, 1, width);
            if (r > l) {
                horizontal(b, r - 1, l, -1, width + height);
                if (b - 1 > t) {
                    vertical(l, b - 1, t + 1, -1, 2 * width - 1 + height);
                }
            }
        }
        if (brush) {
            fillDeviceRect({l + 1, t + 1, r, b}, *brush);
        }
        return;
    }
    const Rect outer = outlineBox(box);
    const int w = penWidth();
    const Paint pen = penPaint();
    // Four strips that never overlap, however thin the box.
    const int topEnd = std::min(outer.top + w, outer.bottom);
    const int bottomStart = std::max(outer.bottom - w, topEnd);
    fillDeviceRect({outer.left, outer.top, outer.right, topEnd}, pen);
    fillDeviceRect({outer.left, bottomStart, outer.right, outer.bottom}, pen);
    const int leftEnd = std::min(outer.left + w, outer.right);
    const int rightStart = std::max(outer.right - w, leftEnd);
    fillDeviceRect({outer.left, topEnd, leftEnd, bottomStart}, pen);
    fillDeviceRect({rightStart, topEnd, outer.right, bottomStart}, pen);
    if (brush) {
        fillDeviceRect({leftEnd, topEnd, rightStart, bottomStart}, *brush);
    }
}

void RasterDc::rectangle(const Rect& box) {
    flushLines();
    const Rect d = deviceRect(box);
    if (!d.isEmpty()) {
        drawRectangle(d);
    }
}

void RasterDc::drawStyledOutline(const RoundShape& shape, const std::vector<Point>& curve, Point arcStart,
                                 Point arcEnd, bool whole, const std::vector<StyledPixel>& edges,
                                 const Rect& bounds) {
    // Each pixel's step is its distance along the figure from the figure's own start (the
    // arc's start radial, or the rightmost point of a closed figure), so any part of the figure
    // drawn alone shows the pixels the whole figure has there.
    const OutlinePath path(shape);
    const double length = path.length();
    const double start = whole ? 0.0 : path.at(arcStart);
    const auto along = [&](Point p) {
        double d = path.at(p) - start;
        return d < 0 ? d + length : d;
    };
    const double arcLength = whole ? length : along(arcEnd);
    const LineStyle style = lineStyle();
    // Pixels of the curve and of the straight edges can coincide: each is painted once, the
    // curve's step winning.
    std::optional<PixelMask> painted;
    if (!edges.empty()) {
        painted.emplace(bounds);
    }
    const double beforeStart = arcLength + (length - arcLength) / 2;
    const auto stepAt = [&](double at) { // at: a distance in [0, length)
        double d = at - start;
        d = d < 0 ? d + length : d;
        if (!whole && d > beforeStart) {
            d -= length; // a pixel just before the start radial
        }
        return roundNotNegative(std::max(0.0, d));
    };
    const double tolerance = path.tolerance();
    for (const Point p : curve) {
        // The step changes only by whole steps or by the length between its ends, so where both
        // ends of the estimate's tolerance give the same step, the exact distance gives it too.
        const double estimate = path.estimate(p);
        long long step = -1; // not known yet: steps are never negative
        if (std::isfinite(estimate) && length > 4.0) {
            const long long low = stepAt(path.wrapped(estimate - tolerance));
            if (low == stepAt(path.wrapped(estimate + tolerance))) {
                step = low;
            }
        }
        if (step < 0) {
            step = stepAt(path.at(p));
        }
        plot(style, p.x, p.y, step);
        if (painted) {
            painted->set(p.x, p.y);
        }
    }
    const auto arcSteps = std::llround(arcLength);
    for (const StyledPixel& e : edges) {
        if (!painted->test(e.x, e.y)) {
            plot(style, e.x, e.y, arcSteps + e.step);
            painted->set(e.x, e.y);
        }
    }
}

// One round figure as drawShape scans it: where its rows run, where the radials cut it, and
// the pen and brush that draw it.
struct RasterDc::Figure {
    Curve curve;
    RoundShape shape; // the outline's outer edge; a pixel smaller to the right and below with a null pen
    double cx, cy;    // the centre of the figure's own box
    Sector sector;
    Point arcStart, arcEnd; // where the radials meet the ellipse of the box
    bool whole;             // the radials coincide: the curve goes all the way round
    int w;                  // the pen's width; 0 for the null pen
    bool styled;
    std::optional<Paint> brush;

    bool nullPen() const { return w == 0; }
    // The outline stops at the radials: an arc, pie or chord short of the whole curve.
    bool cut() const { return curve != Curve::Closed && !whole; }
    // Whether an interior pixel belongs to the figure: within the sector for an arc or pie, on
    // the arc's side of the line from the arc's start to its end for a chord.
    bool contains(int x, int y) const {
        switch (curve) {
        case Curve::Closed:
            return true;
        case Curve::Arc:
        case Curve::Pie:
            return sector.contains(x, y);
        case Curve::Chord: {
            if (whole) {
                return true;
            }
            const double ex = arcEnd.x - arcStart.x;
            const double ey = arcEnd.y - arcStart.y;
            return ex * (y - arcStart.y) - ey * (x - arcStart.x) >= 0.0;
        }
        }
        return true;
    }
};

RasterDc::Figure RasterDc::figure(const RoundShape& shape, const Rect& box, Curve curve, Point start,
                                  Point end) const {
    const double cx = box.left + (box.right - box.left - 1) / 2.0;
    const double cy = box.top + (box.bottom - box.top - 1) / 2.0;
    const Sector sector(cx, cy, start, end);
    const int w = penIsNull() ? 0 : penWidth();
    Figure f{curve,
             shape,
             cx,
             cy,
             sector,
             pointOnEllipse(box, start),
             pointOnEllipse(box, end),
             sector.full(),
             w,
             w != 0 && penIsStyled(),
             curve == Curve::Arc ? std::nullopt : brushPaint()};
    if (f.nullPen()) {
        f.shape.box.right -= 1;
        f.shape.box.bottom -= 1;
    }
    return f;
}

struct RasterDc::StraightEdges {
    std::optional<PixelMask> mask;
    std::vector<StyledPixel> styled; // a styled pen's pixels of them, with their steps

    // The line from a to b, its end included. first is the step at the path's first pixel of
    // the line; the steps run backwards when the path runs from b to a.
    void add(Point a, Point b, int w, bool withSteps, long long first, bool backwards) {
        if (w > 1) {
            fillWideLine(a, b, w, mask->bounds(), *mask);
            return;
        }
        const long long n = std::max(std::llabs(static_cast<long long>(b.x) - a.x),
                                     std::llabs(static_cast<long long>(b.y) - a.y));
        const auto record = [&](int x, int y, long long k) {
            mask->set(x, y);
            if (withSteps) {
                styled.push_back({x, y, first + (backwards ? n - k : k)});
            }
        };
        forEachLinePixel(a, b, mask->bounds(), record);
        const Rect& in = mask->bounds();
        if (b.x >= in.left && b.x < in.right && b.y >= in.top && b.y < in.bottom) {
            record(b.x, b.y, n);
        }
    }
};

RasterDc::StraightEdges RasterDc::straightEdges(const Figure& f, const Rect& bounds) {
    StraightEdges edges;
    if (f.nullPen() || (f.curve != Curve::Pie && f.curve != Curve::Chord) || f.whole) {
        return edges;
    }
    edges.mask.emplace(straightEdgesWithin(f, bounds));
    forEachStraightEdge(f, [&](Point a, Point b, long long first, bool backwards) {
        edges.add(a, b, f.w, f.styled, first, backwards);
    });
    return edges;
}

template <class Edge> void RasterDc::forEachStraightEdge(const Figure& f, Edge&& edge) {
    // The outline runs along the arc, then back to its start along the straight edges: from the
    // arc's end to the centre and on to the start for a pie, straight to the start for a chord.
    if (f.curve == Curve::Pie) {
        const Point centre{static_cast<int>(std::lround(f.cx)), static_cast<int>(std::lround(f.cy))};
        const long long toCentre = std::max(std::llabs(static_cast<long long>(f.arcEnd.x) - centre.x),
                                            std::llabs(static_cast<long long>(f.arcEnd.y) - centre.y));
        edge(centre, f.arcEnd, 0, true);
        edge(centre, f.arcStart, toCentre, false);
    } else {
        edge(f.arcStart, f.arcEnd, 0, true);
    }
}

Rect RasterDc::straightEdgesWithin(const Figure& f, const Rect& bounds) {
    const Rect& box = f.shape.box;
    return intersected({box.left - f.w, box.top - f.w, box.right + f.w, box.bottom + f.w}, bounds);
}

// Scans a figure row by row: the outline band's pixels straight to the surface (into the
// straight edges' mask when there is one, so their overlap is painted once; gathered instead
// for a styled pen) and the interior's pixels to the surface, leaving out the straight edges.
class RasterDc::FigureRows {
public:
    // Rows first..last are the ones that will be scanned.
    FigureRows(SpanPainter& spans, const Figure& figure, const Rect& bounds, const Paint& pen,
               PixelMask* edges, int first, int last)
        : m_spans(spans), m_figure(figure), m_bounds(bounds), m_pen(pen), m_edges(edges),
          m_outer(figure.shape, first - 1, last + 1),
          m_inner(figure.nullPen() ? figure.shape : figure.shape.inset(figure.w), first,
                  figure.nullPen() ? first - 1 : last) {}

    void row(int y) {
        if (m_figure.nullPen()) {
            int x0 = 0;
            int x1 = 0;
            if (m_outer.row(y, x0, x1)) {
                cutRow(y, x0, x1);
                interior(y, x0, x1);
            }
            return;
        }
        RingRow row;
        if (!ringRow(m_outer, m_inner, y, row)) {
            return;
        }
        cutRow(y, row.outer0, row.outer1);
        if (row.inner0 > row.inner1) {
            outline(y, row.outer0, row.outer1);
        } else {
            outline(y, row.outer0, row.inner0 - 1);
            outline(y, row.inner1 + 1, row.outer1);
            interior(y, row.inner0, row.inner1);
        }
    }
    // The styled pen's outline pixels, row by row.
    const std::vector<Point>& styledPixels() const { return m_styledPixels; }

private:
    // Where the radials cut the row's columns x0..x1, once for its outline and interior runs.
    void cutRow(int y, int x0, int x1) {
        if (m_cutting) {
            m_cut = m_figure.sector.cut(y, x0, x1);
        }
    }
    void outline(int y, int x0, int x1) { // [x0, x1] inclusive
        x0 = std::max(x0, m_bounds.left);
        x1 = std::min(x1, m_bounds.right - 1);
        if (!m_cutting) {
            if (x0 <= x1) {
                outlineRun(y, x0, x1 + 1);
            }
            return;
        }
        m_figure.sector.forEachRun(m_cut, x0, x1, [&](int from, int to) { outlineRun(y, from, to); });
    }
    [[gnu::always_inline]] void outlineRun(int y, int x0, int x1) { // [x0, x1)
        if (m_figure.styled) {
            for (int x = x0; x < x1; ++x) {
                m_styledPixels.push_back({x, y});
            }
        }
        if (m_edges) {
            m_edges->span(y, x0, x1);
        } else if (m_penPlain) {
            m_spans.fillPlain(y, x0, x1, m_penPixel);
        } else if (!m_figure.styled) {
            m_spans.fill(y, x0, x1, m_pen);
        }
    }
    void interior(int y, int x0, int x1) { // [x0, x1] inclusive
        if (!m_figure.brush) {
            return;
        }
        const Paint& brush = *m_figure.brush;
        x0 = std::max(x0, m_bounds.left);
        x1 = std::min(x1, m_bounds.right - 1);
        if (m_figure.curve == Curve::Closed) {
            if (x0 <= x1) {
                fillBrush(y, x0, x1 + 1, brush);
            }
            return;
        }
        const auto paintFree = [&](int from, int to) { // [from, to), less the straight edges
            if (!m_edges) {
                fillBrush(y, from, to, brush);
                return;
            }
            m_edges->forEachClearRun(y, from, to, [&](int a, int b) { m_spans.fill(y, a, b, brush); });
        };
        if (m_figure.curve == Curve::Chord) {
            const ColumnRun run = m_figure.whole
                                      ? ColumnRun{x0, x1 + 1}
                                      : monotoneRun(x0, x1, [&](int x) { return m_figure.contains(x, y); });
            if (run.from < run.to) {
                paintFree(run.from, run.to);
            }
            return;
        }
        m_figure.sector.forEachRun(m_cut, x0, x1, paintFree);
    }

    void fillBrush(int y, int x0, int x1, const Paint& brush) { // [x0, x1)
        if (m_brushPlain) {
            m_spans.fillPlain(y, x0, x1, m_brushPixel);
        } else if (m_brushHatch) {
            m_spans.fillHatch(y, x0, x1, *m_brushHatch);
        } else {
            m_spans.fill(y, x0, x1, brush);
        }
    }

    SpanPainter& m_spans;
    const Figure& m_figure;
    Rect m_bounds;
    const Paint& m_pen;
    const bool m_cutting = m_figure.cut(); // worked out once: asked twice or more a row
    // Runs of a plain copy of the pen or brush are written with no further tests.
    bool m_penPlain = !m_figure.styled && m_spans.takesPlain(m_pen);
    std::uint32_t m_penPixel = SpanPainter::plainPixel(m_pen);
    bool m_brushPlain = m_figure.brush && m_spans.takesPlain(*m_figure.brush);
    std::uint32_t m_brushPixel = m_figure.brush ? SpanPainter::plainPixel(*m_figure.brush) : 0;
    // The same for an opaque hatch: its cell found once for the figure (the pen's runs are plain).
    std::optional<SpanPainter::HatchCells> m_brushHatch =
        m_figure.brush ? m_spans.hatchCells(*m_figure.brush) : std::nullopt;
    PixelMask* m_edges;
    ShapeRows m_outer;
    ShapeRows m_inner;
    Sector::RowCut m_cut;
    // Kept from figure to figure on each thread, so a styled outline does not grow a list of
    // its own for every figure.
    static std::vector<Point>& styledScratch() {
        thread_local std::vector<Point> pixels;
        pixels.clear();
        return pixels;
    }
    std::vector<Point>& m_styledPixels = styledScratch();
};

void RasterDc::paintStraightEdges(const Figure& f, const Rect& bounds, const Paint& pen) {
    const Rect within = straightEdgesWithin(f, bounds);
    if (within.isEmpty()) {
        return;
    }
    // As StraightEdges::add: a wide edge is its band and its end discs, a one-pixel edge its
    // line and its last point.
    forEachStraightEdge(f, [&](Point a, Point b, long long, bool) {
        if (f.w > 1) {
            fillWideBand(a, b, f.w, within, m_spans, pen);
            fillEndDisc(a, f.w, within, m_spans, pen);
            fillEndDisc(b, f.w, within, m_spans, pen);
            return;
        }
        if (const std::optional<LineWalk> walk = lineWalk(a, b, within)) {
            m_spans.fillLine(*walk, pen);
        }
        if (b.x >= within.left && b.x < within.right && b.y >= within.top && b.y < within.bottom) {
            m_spans.fill(b.y, b.x, b.x + 1, pen);
        }
    });
}

void RasterDc::drawShape(const RoundShape& shape, const Rect& box, Curve curve, Point start, Point end) {
    const Rect bounds = m_spans.clipBounds();
    const Figure f = figure(shape, box, curve, start, end);
    // The straight edges of a pie or chord overlap its outline and interior. Under an operation
    // that overwrites, the outline and interior are painted as they come and the edges over them
    // last, which leaves every pixel as painting the union of outline and edges once, after the
    // interior less the edges, does; else that union is gathered in a mask first.
    const bool edgesOver = f.w <= kDirectWideLine && !f.styled && overwrites(state().rasterOp) &&
                           !f.nullPen() && (f.curve == Curve::Pie || f.curve == Curve::Chord) && !f.whole;
    StraightEdges edges = edgesOver ? StraightEdges{} : straightEdges(f, bounds);
    PixelMask* edgeMask = edges.mask ? &*edges.mask : nullptr;
    const Paint pen = penPaint();
    const int yFrom = std::max(bounds.top, f.shape.box.top);
    const int yTo = std::min(bounds.bottom, f.shape.box.bottom);
    FigureRows rows(m_spans, f, bounds, pen, edgeMask, yFrom, yTo - 1);
    for (int y = yFrom; y < yTo; ++y) {
        rows.row(y);
    }
    if (f.styled) {
        drawStyledOutline(f.shape, rows.styledPixels(), f.arcStart, f.arcEnd, !f.cut(), edges.styled,
                          edgeMask ? edgeMask->bounds() : Rect{});
    } else if (edgeMask) {
        edgeMask->forEachRun([&](int y, int x0, int x1) { m_spans.fill(y, x0, x1, pen); });
    } else if (edgesOver) {
        paintStraightEdges(f, bounds, pen);
    }
}

void RasterDc::ellipse(const Rect& box) {
    flushLines();
    const Rect d = deviceRect(box);
    if (!d.isEmpty()) {
        const Rect outer = penIsNull() ? d : outlineBox(d);
        drawShape(RoundShape::ellipse(outer), d, Curve::Closed, {}, {});
    }
}

void RasterDc::roundRect(const Rect& box, Size corner) {
    flushLines();
    const Rect d = deviceRect(box);
    if (d.isEmpty()) {
        return;
    }
    const Rect outer = penIsNull() ? d : outlineBox(d);
    const Size c{mapping().widthToDevice(corner.width), mapping().heightToDevice(corner.height)};
    drawShape({outer, c}, d, Curve::Closed, {}, {});
}

void RasterDc::arc(const Rect& box, Point start, Point end) {
    flushLines();
    const Rect d = deviceRect(box);
    if (!d.isEmpty() && !penIsNull()) {
        drawShape(RoundShape::ellipse(outlineBox(d)), d, Curve::Arc, device(start), device(end));
    }
}

void RasterDc::pie(const Rect& box, Point start, Point end) {
    flushLines();
    const Rect d = deviceRect(box);
    if (!d.isEmpty()) {
        const Rect outer = penIsNull() ? d : outlineBox(d);
        drawShape(RoundShape::ellipse(outer), d, Curve::Pie, device(start), device(end));
    }
}

void RasterDc::chord(const Rect& box, Point start, Point end) {
    flushLines();
    const Rect d = deviceRect(box);
    if (!d.isEmpty()) {
        const Rect outer = penIsNull() ? d : outlineBox(d);
        drawShape(RoundShape::ellipse(outer), d, Curve::Chord, device(start), device(end));
    }
}

// ---- blocks ----

void RasterDc::fillDeviceRect(const Rect& device, const Paint& paint) {
    m_spans.fillRect(intersected(device, m_spans.clipBounds()), paint);
}

void RasterDc::fillRect(const Rect& rect, const Brush& brush) {
    flushLines();
    if (const auto paint = brushPaint(brush, RasterOp::CopyPen, true)) {
        fillDeviceRect(deviceRect(rect), *paint);
    }
}

void RasterDc::invertRect(const Rect& rect) {
    flushLines();
    fillDeviceRect(deviceRect(rect), Paint::solid(0, RasterOp::Not));
}

bool RasterDc::patBlt(const Rect& rect, BlitOp op) {
    flushLines();
    std::optional<Paint> paint;
    switch (op) {
    case BlitOp::Blackness:
        paint = Paint::solid(0, RasterOp::CopyPen);
        break;
    case BlitOp::Whiteness:
        paint = Paint::solid(0xFFFFFF, RasterOp::CopyPen);
        break;
    case BlitOp::DstInvert:
        paint = Paint::solid(0, RasterOp::Not);
        break;
    case BlitOp::PatCopy:
        paint = brushPaint(state().brush, RasterOp::CopyPen, true);
        break;
    case BlitOp::PatInvert:
        paint = brushPaint(state().brush, RasterOp::XorPen, true);
        break;
    default:
        // Any other operation that needs no source, by its truth table.
        if ((static_cast<std::uint32_t>(op) >> 24) != 0 ||
            ternaryUsesSource(ternaryTable(static_cast<std::uint32_t>(op)))) {
            return false;
        }
        ternaryBlt(deviceRect(rect), nullptr, {}, false, false, ternaryTable(static_cast<std::uint32_t>(op)));
        return true;
    }
    if (paint) {
        fillDeviceRect(deviceRect(rect), *paint);
    }
    return true;
}

bool RasterDc::floodFill(Point p, Rgb colour, bool surface) {
    flushLines();
    // The fill spreads over pixels of other bands, which this Dc cannot see.
    m_faithful = m_faithful && !m_band;
    const Point start = device(p);
    const Rect bounds = m_spans.clipBounds();
    if (!m_spans.visible(start.x, start.y)) {
        return false;
    }
    const std::uint32_t target = packRgb(colour);
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(m_surface.constScanLine(y))[x] & 0xFFFFFFu;
    };
    // A pixel joins the fill when it is visible, not yet taken, and of the colour asked for (or
    // not of the border's colour).
    const auto w = static_cast<std::size_t>(bounds.right - bounds.left);
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>(y - bounds.top) * w + static_cast<std::size_t>(x - bounds.left);
    };
    // What the clip hides counts as taken from the start.
    std::vector<std::uint8_t> taken(w * static_cast<std::size_t>(bounds.bottom - bounds.top), 1);
    for (const QRect& q : m_visible) {
        const Rect r = intersected({q.left(), q.top(), q.right() + 1, q.bottom() + 1}, bounds);
        for (int y = r.top; y < r.bottom; ++y) {
            std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(index(r.left, y)), r.right - r.left,
                        std::uint8_t{0});
        }
    }
    const auto joins = [&](int x, int y) {
        if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom) {
            return false;
        }
        return taken[index(x, y)] == 0 && ((pixel(x, y) == target) == surface);
    };
    const auto take = [&](int y, int x0, int x1) {
        std::fill_n(taken.begin() + static_cast<std::ptrdiff_t>(index(x0, y)), x1 - x0, std::uint8_t{1});
    };
    // Scan lines: each run is found whole, then the rows above and below it are searched. Every
    // pixel is taken once, so the work is bounded by the visible area.
    struct Run {
        int y, x0, x1;
    };
    std::vector<Run> runs;
    std::vector<Point> pending;
    if (joins(start.x, start.y)) {
        pending.push_back(start);
    }
    while (!pending.empty()) {
        const Point seed = pending.back();
        pending.pop_back();
        if (!joins(seed.x, seed.y)) {
            continue;
        }
        int x0 = seed.x;
        int x1 = seed.x + 1;
        while (joins(x0 - 1, seed.y)) {
            --x0;
        }
        while (joins(x1, seed.y)) {
            ++x1;
        }
        take(seed.y, x0, x1);
        runs.push_back({seed.y, x0, x1});
        for (const int y : {seed.y - 1, seed.y + 1}) {
            bool inside = false;
            for (int x = x0; x < x1; ++x) {
                const bool j = joins(x, y);
                if (j && !inside) {
                    pending.push_back({x, y});
                }
                inside = j;
            }
        }
    }
    if (const auto paint =
            brushPaint(state().brush, RasterOp::CopyPen, state().backgroundMode == BackgroundMode::Opaque)) {
        for (const Run& r : runs) {
            m_spans.fill(r.y, r.x0, r.x1, *paint);
        }
    }
    return true;
}

bool RasterDc::stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                          Size sourceSize, BlitOp op) {
    flushLines();
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    bool ternary = false;
    switch (op) {
    case BlitOp::SrcCopy:
        mode = QPainter::CompositionMode_Source;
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
    case BlitOp::NotSrcCopy:
        mode = QPainter::RasterOp_NotSource;
        break;
    default:
        if ((static_cast<std::uint32_t>(op) >> 24) != 0) {
            return false;
        }
        ternary = true; // any other of the 256, by its truth table
        break;
    }
    if (source.isNull() || sourceSize.width == 0 || sourceSize.height == 0) {
        return false;
    }
    const Point d0 = device(destination);
    const Point d1 =
        device({plus(destination.x, destinationSize.width), plus(destination.y, destinationSize.height)});
    if (d0.x == d1.x || d0.y == d1.y) {
        return true;
    }
    const Rect target = normalisedRect(d0, d1);
    const Rect from = normalisedRect(sourceOrigin, sourceSize);
    // Opposite signs of the two extents on an axis mirror the picture along it.
    const bool mirrorX = (d1.x < d0.x) != (sourceSize.width < 0);
    const bool mirrorY = (d1.y < d0.y) != (sourceSize.height < 0);
    if (ternary) {
        ternaryBlt(target, &source, from, mirrorX, mirrorY, ternaryTable(static_cast<std::uint32_t>(op)));
        return true;
    }
    // Mirrored, Qt scales the picture by −1.
    if (m_band && (mirrorX || mirrorY || target.right - target.left != from.right - from.left ||
                   target.bottom - target.top != from.bottom - from.top)) {
        m_faithful = m_faithful && scalingFaithfulToBand(target);
    }
    QPainter& p = painter();
    p.save();
    p.setCompositionMode(mode);
    p.translate(mirrorX ? target.right : target.left, mirrorY ? target.bottom : target.top);
    p.scale(mirrorX ? -1.0 : 1.0, mirrorY ? -1.0 : 1.0);
    p.drawImage(QRectF(0, 0, target.right - target.left, target.bottom - target.top), source.qimage(),
                QRectF(from.left, from.top, from.right - from.left, from.bottom - from.top));
    p.restore();
    return true;
}

// Qt scales a picture within a rectangular clip by stepping from the first row the clip shows,
// so the picture's rows depend on where the clip begins; within a clip of several rectangles it
// maps every pixel on its own, whatever the clip.
bool RasterDc::scalingFaithfulToBand(const Rect& target) const {
    if (!m_visible.intersects(toQRect(target))) {
        return true;
    }
    if (!m_wholeIsRect) {
        return m_visible.rectCount() > 1;
    }
    const int top = m_visible.boundingRect().top();
    return std::max(target.top, m_wholeTop) == std::max(target.top, top);
}

void RasterDc::ternaryBlt(const Rect& target, const Image* source, const Rect& from, bool mirrorX,
                          bool mirrorY, std::uint8_t table) {
    const std::optional<Paint> brush = brushPaint(state().brush, RasterOp::CopyPen, true);
    const bool usesPattern = ternaryUsesPattern(table) && brush.has_value();
    const QImage* image = source != nullptr ? &source->qimage() : nullptr;
    QImage converted;
    if (image != nullptr && image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32) {
        converted = image->convertToFormat(QImage::Format_RGB32);
        image = &converted;
    }
    const long long tw = static_cast<long long>(target.right) - target.left;
    const long long th = static_cast<long long>(target.bottom) - target.top;
    const long long fw = static_cast<long long>(from.right) - from.left;
    const long long fh = static_cast<long long>(from.bottom) - from.top;
    std::vector<std::uint32_t> pattern;
    for (const QRect& q : m_visible) {
        const Rect r = intersected({q.left(), q.top(), q.right() + 1, q.bottom() + 1}, target);
        if (r.isEmpty()) {
            continue;
        }
        const auto runLength = static_cast<std::size_t>(r.right - r.left);
        pattern.assign(runLength, 0);
        for (int y = r.top; y < r.bottom; ++y) {
            if (usesPattern) {
                // The brush's pixels of this run, painted into a row of their own.
                Paint paint = *brush;
                paint.origin = {paint.origin.x - r.left, paint.origin.y - y};
                SpanPainter row(pattern.data(), static_cast<int>(runLength), static_cast<int>(runLength), 1);
                row.fill(0, 0, static_cast<int>(runLength), paint);
            }
            auto* out = reinterpret_cast<std::uint32_t*>(m_surface.scanLine(y));
            const std::uint32_t* in = nullptr;
            if (image != nullptr) {
                // The source pixel nearest the destination pixel's place in the stretched copy.
                const long long oy = mirrorY ? th - 1 - (y - target.top) : y - target.top;
                const long long sy = from.top + oy * fh / th;
                if (sy < 0 || sy >= image->height()) {
                    continue;
                }
                in = reinterpret_cast<const std::uint32_t*>(image->constScanLine(static_cast<int>(sy)));
            }
            for (int x = r.left; x < r.right; ++x) {
                std::uint32_t s = 0;
                if (in != nullptr) {
                    const long long ox = mirrorX ? tw - 1 - (x - target.left) : x - target.left;
                    const long long sx = from.left + ox * fw / tw;
                    if (sx < 0 || sx >= image->width()) {
                        continue;
                    }
                    s = in[sx];
                }
                const std::uint32_t p = pattern[static_cast<std::size_t>(x - r.left)];
                out[x] = (ternaryApply(table, p, s, out[x]) & 0xFFFFFFu) | 0xFF000000u;
            }
        }
    }
}

// ---- text ----

namespace {

// The width of character i of characters, whose bytes are text. Windows-1252 widths are kept per
// byte by the realised font; other characters are measured as they come.
int characterAdvance(const RealisedFont& realised, const FontText& characters, std::string_view text,
                     std::size_t i) {
    return characters.isWindows1252() ? realised.advance(text.substr(i, 1))
                                      : realised.metrics.horizontalAdvance(characters.character(i));
}

int textAdvance(const RealisedFont& realised, const FontText& characters, std::string_view text) {
    return characters.isWindows1252() ? realised.advance(text)
                                      : realised.metrics.horizontalAdvance(characters.text());
}

} // namespace

DeviceFontRequest RasterDc::deviceFontRequest() const {
    const Font& font = state().font;
    const int magnitude = std::max(1, mapping().heightToDevice(font.height < 0 ? -font.height : font.height));
    const int height = font.height == 0 ? 0 : font.height < 0 ? -magnitude : magnitude;
    return {font, height, mapping().widthToDevice(font.width)};
}

const RealisedFont& RasterDc::deviceFont() const {
    const DeviceFontRequest request = deviceFontRequest();
    return realiseFont(request.font, request.height, request.width);
}

void RasterDc::drawText(Point p, std::string_view text, const TextOptions* options, const Rect* rect,
                        std::span<const int> advances, const PreparedText* prepared) {
    flushLines();
    const Font& font = state().font;
    const RealisedFont& realised = deviceFont();
    const FontText characters(text, font);
    const QString& string = characters.text();
    bool uniform = advances.empty() && state().breakCount == 0;

    // Device offsets of each character from the start, when they are not the font's own. Given
    // advances (one a byte, so a double-byte character moves by the sum of its two) pass through
    // a mapping that may scale them past the int range: they are summed wide and kept within the
    // coordinate limit, like every device coordinate here.
    std::vector<int> offsets;
    const auto measureEach = [&] {
        offsets.assign(characters.size() + 1, 0);
        const std::vector<int> extras = justificationExtras(text, state().breakExtra, state().breakCount);
        long long at = 0;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const std::size_t first = characters.firstByte(i);
            const std::size_t count = characters.byteCount(i);
            long long advance = 0;
            if (first + count <= advances.size()) {
                for (std::size_t b = first; b < first + count; ++b) {
                    advance += mapping().widthToDevice(advances[b]);
                }
            } else {
                advance = characterAdvance(realised, characters, text, i);
            }
            for (std::size_t b = first; b < first + count; ++b) {
                advance += extras[b];
            }
            at = std::clamp<long long>(at + advance, -kCoordinateLimit, kCoordinateLimit);
            offsets[i + 1] = static_cast<int>(at);
        }
    };
    int width = 0;
    // Measuring shapes the text as drawing does, so it is skipped when nothing needs the width.
    const bool needsWidth = state().backgroundMode == BackgroundMode::Opaque ||
                            state().textAlign.horizontal != TextHAlign::Left ||
                            state().textAlign.updateCurrentPosition;
    if (uniform) {
        width = needsWidth ? textAdvance(realised, characters, text) : 0;
    } else {
        measureEach();
        width = offsets.back();
    }

    const Point reference = state().textAlign.updateCurrentPosition ? currentPosition() : p;
    const Point d = device(reference);
    int left = d.x;
    switch (state().textAlign.horizontal) {
    case TextHAlign::Left:
        break;
    case TextHAlign::Right:
        left -= width;
        break;
    case TextHAlign::Center:
        left -= width / 2;
        break;
    }
    int top = d.y;
    switch (state().textAlign.vertical) {
    case TextVAlign::Top:
        break;
    case TextVAlign::Baseline:
        top -= realised.ascent;
        break;
    case TextVAlign::Bottom:
        top -= realised.height();
        break;
    }
    if (state().textAlign.updateCurrentPosition) {
        const int moved = state().textAlign.horizontal == TextHAlign::Left    ? width
                          : state().textAlign.horizontal == TextHAlign::Right ? -width
                                                                              : 0;
        BasicDc::moveTo(mapping().toLogical({d.x + moved, d.y}));
    }

    const Paint background = Paint::solid(packRgb(state().backgroundColour), RasterOp::CopyPen);
    const bool clipped = options && options->clipped && rect;
    const Rect deviceBox = rect ? deviceRect(*rect) : Rect{};
    if (options && options->opaque && rect) {
        fillDeviceRect(deviceBox, background);
    }
    if (text.empty()) {
        return;
    }
    const bool rotated = font.escapement != 0;
    if (state().backgroundMode == BackgroundMode::Opaque && !rotated) {
        const Rect cell{left, top, left + width, top + realised.height()};
        fillDeviceRect(clipped ? intersected(cell, deviceBox) : cell, background);
    }

    // The surface lies within reach of the reference point; a character further along the
    // baseline than that (and its own size) cannot show, and is not handed to the painter,
    // whose own coordinates are narrower than ours.
    double reach = 0;
    for (const auto& [cx, cy] : {std::pair{0, 0},
                                 {m_surface.width(), 0},
                                 {0, m_surface.height()},
                                 {m_surface.width(), m_surface.height()}}) {
        reach = std::max(reach, std::hypot(static_cast<double>(cx) - d.x, static_cast<double>(cy) - d.y));
    }
    reach += realised.maxCharWidth + realised.height() + 2;
    constexpr double kPainterLimit = 1 << 22;
    if (rotated && reach > kPainterLimit) {
        return; // the reference point is so far away that no rotated text reaches the surface
    }
    const long long fromReference = static_cast<long long>(left) - d.x;
    if (uniform && (static_cast<double>(std::llabs(fromReference) + width) > reach ||
                    static_cast<double>(std::llabs(left)) > kPainterLimit)) {
        uniform = false; // drawn character by character, the ones out of reach left out
        measureEach();
    }
    const auto inReach = [&](int offset) {
        return static_cast<double>(std::llabs(fromReference + offset)) <= reach;
    };

    if (uniform && !clipped && !rotated) {
        // The text as kept by the caller, else as kept for any Dc, else (drawn for the first
        // time) as it comes.
        const DeviceFontRequest request = deviceFontRequest();
        std::shared_ptr<const PreparedText> shared;
        if (!prepared || !prepared->matches(request, text)) {
            shared = PreparedTextCache::find(request, text, false, [&] {
                return PreparedText::prepare(m_textScratch, request, realised, text, string,
                                             textAdvance(realised, characters, text));
            });
            prepared = shared.get();
        }
        if (prepared) {
            prepared->paint(m_spans, left, top + realised.ascent,
                            Paint::solid(packRgb(state().textColour), RasterOp::CopyPen));
            return;
        }
    }

    QPainter& qp = painter();
    if (m_painterFont != realised.id) {
        qp.setFont(realised.font);
        m_painterFont = realised.id;
    }
    qp.setPen(toQColor(state().textColour));
    const bool transformed = clipped || rotated;
    if (transformed) {
        qp.save();
        if (clipped) {
            qp.setClipRect(toQRect(deviceBox), Qt::IntersectClip);
        }
        qp.translate(d.x, d.y);
        qp.rotate(-font.escapement / 10.0);
    }
    // With a transformation in place the text is placed relative to the reference point.
    const Point origin = transformed ? d : Point{0, 0};
    const int x0 = left - origin.x;
    const int baseline = top - origin.y + realised.ascent;
    if (rotated && state().backgroundMode == BackgroundMode::Opaque) {
        const int from = static_cast<int>(std::max<double>(x0, -reach));
        const int to = static_cast<int>(std::min<double>(static_cast<double>(x0) + width, reach));
        qp.fillRect(QRect(from, top - origin.y, std::max(0, to - from), realised.height()),
                    toQColor(state().backgroundColour));
    }
    if (uniform) {
        qp.drawText(QPoint(x0, baseline), string);
    } else {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (inReach(offsets[i])) {
                qp.drawText(QPoint(x0 + offsets[i], baseline), characters.character(i));
            }
        }
    }
    if (transformed) {
        qp.restore();
    }
}

void RasterDc::textOut(Point p, std::string_view text) {
    drawText(p, text, nullptr, nullptr, {}, nullptr);
}

std::shared_ptr<const PreparedText> RasterDc::prepareText(std::string_view text) {
    if (text.empty() || state().font.escapement != 0) {
        return nullptr;
    }
    const DeviceFontRequest request = deviceFontRequest();
    return PreparedTextCache::find(request, text, true, [&] {
        const RealisedFont& realised = deviceFont();
        const FontText characters(text, state().font);
        return PreparedText::prepare(m_textScratch, request, realised, text, characters.text(),
                                     textAdvance(realised, characters, text));
    });
}

void RasterDc::preparedTextOut(Point p, std::string_view text, const PreparedText* prepared) {
    drawText(p, text, nullptr, nullptr, {}, prepared);
}

void RasterDc::extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                          std::span<const int> advances) {
    drawText(p, text, &options, rect, advances, nullptr);
}

Size RasterDc::textExtent(std::string_view text) {
    const RealisedFont& realised = deviceFont();
    long long width = FontText::decodesAsWindows1252(state().font)
                          ? realised.advance(text)
                          : textAdvance(realised, FontText(text, state().font), text);
    if (state().breakCount > 0 && state().breakExtra != 0) { // (text layout measures unjustified)
        for (const int extra : justificationExtras(text, state().breakExtra, state().breakCount)) {
            width += extra;
        }
    }
    const auto clamped = static_cast<int>(std::clamp<long long>(width, -kCoordinateLimit, kCoordinateLimit));
    return {mapping().widthToLogical(clamped), mapping().heightToLogical(realised.height())};
}

TextMetrics RasterDc::textMetrics() {
    const RealisedFont& r = deviceFont();
    const Mapping& m = mapping();
    return {m.heightToLogical(r.height()),        m.heightToLogical(r.ascent),
            m.heightToLogical(r.descent),         m.heightToLogical(r.internalLeading),
            m.widthToLogical(r.averageCharWidth), m.widthToLogical(r.maxCharWidth)};
}

} // namespace quillet::platform
