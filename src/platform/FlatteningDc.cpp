/*
 * Redraws figures and text on a target Dc after passing their coordinates through this Dc's own
 * mapping. The mode setters update BasicDc and the target together, while pen, brush and font stay
 * here until syncFigure or syncText selects them into the target, so a drawing method that uses
 * them must sync first. Measurements travel the other way, from the target back through the
 * mapping. Saves are paired through m_targetLevels, which lets onRestore bring the target back to
 * the matching level.
 */
#include "platform/FlatteningDc.h"

#include <cstdlib>

namespace quillet::platform {

// The initialiser list saves the target before the body changes its modes, so the destructor can
// bring back what the caller had set.
FlatteningDc::FlatteningDc(Dc& target)
    : BasicDc(target.pixelsPerInch()), m_target(target), m_baseLevel(target.saveState()) {
    // The target starts from the same defaults as this Dc.
    m_target.setTextColour(state().textColour);
    m_target.setBackgroundColour(state().backgroundColour);
    m_target.setBackgroundMode(state().backgroundMode);
    m_target.setRasterOp(state().rasterOp);
    m_target.setFillMode(state().fillMode);
    m_target.setTextAlign(state().textAlign);
    m_target.setTextJustification(0, 0);
}

FlatteningDc::~FlatteningDc() {
    // A level of zero or less counts as a save that failed, with nothing to restore.
    if (m_baseLevel > 0) {
        m_target.restoreState(m_baseLevel);
    }
}

void FlatteningDc::setTextColour(Rgb colour) {
    BasicDc::setTextColour(colour);
    m_target.setTextColour(colour);
}

void FlatteningDc::setBackgroundColour(Rgb colour) {
    BasicDc::setBackgroundColour(colour);
    m_target.setBackgroundColour(colour);
}

void FlatteningDc::setBackgroundMode(BackgroundMode mode) {
    BasicDc::setBackgroundMode(mode);
    m_target.setBackgroundMode(state().backgroundMode);
}

void FlatteningDc::setRasterOp(RasterOp op) {
    BasicDc::setRasterOp(op);
    m_target.setRasterOp(state().rasterOp);
}

void FlatteningDc::setFillMode(FillMode mode) {
    BasicDc::setFillMode(mode);
    m_target.setFillMode(state().fillMode);
}

void FlatteningDc::setTextAlign(TextAlign align) {
    BasicDc::setTextAlign(align);
    m_target.setTextAlign(align);
}

void FlatteningDc::setTextJustification(int breakExtra, int breakCount) {
    BasicDc::setTextJustification(breakExtra, breakCount);
    m_target.setTextJustification(scaledX(state().breakExtra), state().breakCount);
}

void FlatteningDc::setBrushOrigin(Point device) {
    BasicDc::setBrushOrigin(device);
    m_target.setBrushOrigin(device);
}

Point FlatteningDc::logicalToDevice(Point logical) const {
    return m_target.logicalToDevice(mapped(logical));
}

// Undoes logicalToDevice in reverse order: the target's mapping first, then this one.
Point FlatteningDc::deviceToLogical(Point device) const {
    return mapping().toLogical(m_target.deviceToLogical(device));
}

Rect FlatteningDc::mappedRect(const Rect& r) const {
    // Under a mapping that flips an axis the mapped corners can arrive swapped, so the rectangle
    // is rebuilt from both.
    return normalisedRect(mapped({r.left, r.top}), mapped({r.right, r.bottom}));
}

std::vector<Point> FlatteningDc::mappedPoints(std::span<const Point> points) const {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point p : points) {
        out.push_back(mapped(p));
    }
    return out;
}

// Mapping the magnitude and putting the sign back makes 3 and -3 come out as exact opposites,
// however the mapping rounds.
int FlatteningDc::scaledX(int v) const {
    const int d = mapping().widthToDevice(std::abs(v));
    return v < 0 ? -d : d;
}

int FlatteningDc::scaledY(int v) const {
    const int d = mapping().heightToDevice(std::abs(v));
    return v < 0 ? -d : d;
}

Font FlatteningDc::scaledFont() const {
    Font f = state().font;
    // A height that maps to nothing would become the default size: keep at least one unit.
    if (f.height != 0) {
        // The sign must survive, as it has a meaning: in FontRealiser.cpp a positive height is a
        // cell to fit and a negative one gives the pixel size. With a mapping that shrinks -1 to
        // 0, -1 is kept.
        const int h = scaledY(f.height);
        f.height = h != 0 ? h : (f.height < 0 ? -1 : 1);
    }
    f.width = scaledX(f.width);
    return f;
}

void FlatteningDc::syncFigure() {
    // A copy is scaled, so the stored width stays logical: repeated figures do not scale it twice,
    // and a changed mapping counts from the next figure.
    Pen pen = state().pen;
    pen.width = scaledX(pen.width);
    m_target.selectPen(pen);
    m_target.selectBrush(state().brush);
}

void FlatteningDc::syncText() {
    m_target.selectFont(scaledFont());
}

void FlatteningDc::onSave() {
    // Pushed even when the target's save fails, so that an index here stays equal to the save
    // depth.
    m_targetLevels.push_back(m_target.saveState());
}

void FlatteningDc::onRestore(std::size_t depth) {
    if (depth < m_targetLevels.size()) {
        // After saves at target levels 2, 3 and 4, depth 1 restores level 3 and keeps only the 2.
        if (m_targetLevels[depth] > 0) {
            m_target.restoreState(m_targetLevels[depth]);
        }
        m_targetLevels.resize(depth);
    }
}

void FlatteningDc::intersectClipRect(const Rect& rect) {
    m_target.intersectClipRect(mappedRect(rect));
}

void FlatteningDc::excludeClipRect(const Rect& rect) {
    m_target.excludeClipRect(mappedRect(rect));
}

void FlatteningDc::moveTo(Point p) {
    BasicDc::moveTo(p);
    m_target.moveTo(mapped(p));
}

void FlatteningDc::lineTo(Point p) {
    // The line's end becomes the current position here; the target does the drawing.
    BasicDc::moveTo(p);
    syncFigure();
    m_target.lineTo(mapped(p));
}

void FlatteningDc::polyline(std::span<const Point> points) {
    syncFigure();
    m_target.polyline(mappedPoints(points));
}

void FlatteningDc::rectangle(const Rect& box) {
    syncFigure();
    m_target.rectangle(mappedRect(box));
}

void FlatteningDc::roundRect(const Rect& box, Size corner) {
    syncFigure();
    m_target.roundRect(mappedRect(box), {std::abs(scaledX(corner.width)), std::abs(scaledY(corner.height))});
}

void FlatteningDc::ellipse(const Rect& box) {
    syncFigure();
    m_target.ellipse(mappedRect(box));
}

void FlatteningDc::arc(const Rect& box, Point start, Point end) {
    syncFigure();
    m_target.arc(mappedRect(box), mapped(start), mapped(end));
}

void FlatteningDc::pie(const Rect& box, Point start, Point end) {
    syncFigure();
    m_target.pie(mappedRect(box), mapped(start), mapped(end));
}

void FlatteningDc::chord(const Rect& box, Point start, Point end) {
    syncFigure();
    m_target.chord(mappedRect(box), mapped(start), mapped(end));
}

void FlatteningDc::polygon(std::span<const Point> points) {
    syncFigure();
    m_target.polygon(mappedPoints(points));
}

void FlatteningDc::polyPolygon(std::span<const Point> points, std::span<const int> counts) {
    syncFigure();
    m_target.polyPolygon(mappedPoints(points), counts);
}

void FlatteningDc::textOut(Point p, std::string_view text) {
    syncText();
    // When text goes at the current position, p is passed on unmapped; moveTo has already given
    // the target that position in its own coordinates.
    m_target.textOut(state().textAlign.updateCurrentPosition ? p : mapped(p), text);
}

void FlatteningDc::extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                              std::span<const int> advances) {
    syncText();
    std::vector<int> scaled;
    scaled.reserve(advances.size());
    for (const int a : advances) {
        scaled.push_back(scaledX(a));
    }
    const Rect r = rect ? mappedRect(*rect) : Rect{};
    m_target.extTextOut(state().textAlign.updateCurrentPosition ? p : mapped(p), options, rect ? &r : nullptr,
                        text, scaled);
}

Size FlatteningDc::textExtent(std::string_view text) {
    syncText();
    const Size s = m_target.textExtent(text);
    return {mapping().widthToLogical(s.width), mapping().heightToLogical(s.height)};
}

TextMetrics FlatteningDc::textMetrics() {
    syncText();
    TextMetrics m = m_target.textMetrics();
    const auto y = [this](int v) { return mapping().heightToLogical(v); };
    const auto x = [this](int v) { return mapping().widthToLogical(v); };
    m.height = y(m.height);
    m.ascent = y(m.ascent);
    m.descent = y(m.descent);
    m.internalLeading = y(m.internalLeading);
    m.averageCharWidth = x(m.averageCharWidth);
    m.maxCharWidth = x(m.maxCharWidth);
    return m;
}

void FlatteningDc::fillRect(const Rect& rect, const Brush& brush) {
    // The brush comes with the call, so the selected one is left alone and no sync is needed.
    m_target.fillRect(mappedRect(rect), brush);
}

void FlatteningDc::invertRect(const Rect& rect) {
    m_target.invertRect(mappedRect(rect));
}

bool FlatteningDc::patBlt(const Rect& rect, BlitOp op) {
    syncFigure();
    return m_target.patBlt(mappedRect(rect), op);
}

bool FlatteningDc::stretchBlt(Point destination, Size destinationSize, const Image& source,
                              Point sourceOrigin, Size sourceSize, BlitOp op) {
    const Point a = mapped(destination);
    // Mapping the far corner, rather than scaling the size, lets images that touch still touch
    // after rounding. A halving mapping takes x 10 and width 20 to 5 and 10.
    const Point b = mapped({destination.x + destinationSize.width, destination.y + destinationSize.height});
    return m_target.stretchBlt(a, {b.x - a.x, b.y - a.y}, source, sourceOrigin, sourceSize, op);
}

} // namespace quillet::platform
