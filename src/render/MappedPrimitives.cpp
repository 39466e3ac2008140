/*
 * Turns the logical coordinates of each drawing call into device pixels and passes the call on to
 * the device context. Figures and fills take their rectangle from Inclusive, which adds the extra
 * pixel on the right and bottom, while an inversion uses the mapped corners as they are. The
 * current position, pen and brush live in the device context, so callers select and move before
 * they draw.
 */
#include "render/MappedPrimitives.h"

namespace quillet::render {

namespace {

platform::Rect Inclusive(const ViewMapping& m, const model::Rect& r) {
    const auto a = Mapped(m, r.left, r.top);
    const auto b = Mapped(m, r.right, r.bottom);
    return {a.x, a.y, b.x + 1, b.y + 1};
}

} // namespace

platform::Point Mapped(const ViewMapping& m, int x, int y) {
    const DevicePoint p = m.LogicalToDevice(x, y);
    return {p.x, p.y};
}

void MappedRectangle(const ViewMapping& m, platform::Dc& dc, const model::Rect& r) {
    dc.rectangle(Inclusive(m, r));
}

void MappedEllipse(const ViewMapping& m, platform::Dc& dc, const model::Rect& r) {
    dc.ellipse(Inclusive(m, r));
}

void MappedRoundRect(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, int cw, int ch) {
    const platform::Rect box = Inclusive(m, r);
    // The corner size is the distance in pixels between two mapped points, so it scales with the
    // view and does not include the pixel that Inclusive adds.
    const auto corner = Mapped(m, r.left + cw, r.top + ch);
    dc.roundRect(box, {corner.x - box.left, corner.y - box.top});
}

void MappedArc(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, int sx, int sy, int ex, int ey) {
    dc.arc(Inclusive(m, r), Mapped(m, sx, sy), Mapped(m, ex, ey));
}

void MappedPie(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, int sx, int sy, int ex, int ey) {
    dc.pie(Inclusive(m, r), Mapped(m, sx, sy), Mapped(m, ex, ey));
}

void MappedMoveTo(const ViewMapping& m, platform::Dc& dc, int x, int y) {
    dc.moveTo(Mapped(m, x, y));
}

void MappedLineTo(const ViewMapping& m, platform::Dc& dc, int x, int y) {
    dc.lineTo(Mapped(m, x, y));
}

void MappedText(const ViewMapping& m, platform::Dc& dc, int x, int y, std::string_view text) {
    dc.textOut(Mapped(m, x, y), text);
}

void MappedFill(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, const platform::Brush& brush) {
    dc.fillRect(Inclusive(m, r), brush);
}

void MappedInvert(const ViewMapping& m, platform::Dc& dc, const model::Rect& r) {
    const auto a = Mapped(m, r.left, r.top);
    const auto b = Mapped(m, r.right, r.bottom);
    dc.invertRect({a.x, a.y, b.x, b.y});
}

} // namespace quillet::render
