/*
 * Draws the square handles of selected objects. Plain handles go from HandleSquare straight to
 * DrawSquare, while point and group handles pass through DrawResized, which changes the square by
 * whole device pixels first. The two functions that take a rectangle get their points from
 * HandlePositions. An inverted handle is erased by repeating the same call with the same mapping
 * and point, so neither may change in between.
 */
#include "render/Handles.h"

#include "render/MappedPrimitives.h"

namespace quillet::render {

namespace {

// Coordinates wrap to 16 bits, as the mapping to pixels takes them.
model::Rect HandleSquare(int x, int y) {
    const int left = x - kHandleSize / 2;
    const int top = y - kHandleSize / 2;
    return {model::Word(left), model::Word(top), model::Word(left + kHandleSize),
            model::Word(top + kHandleSize)};
}

// A gray square reaches one pixel further right and down than an inverted one, because MappedFill
// widens the mapped edges by 1 and MappedInvert does not.
void DrawSquare(const ViewMapping& m, platform::Dc& dc, const model::Rect& square, bool gray) {
    if (gray) {
        MappedFill(m, dc, square, platform::Brush::solid(kGray));
    } else {
        MappedInvert(m, dc, square);
    }
}

// The square mapped to pixels, grown by grow pixels on every side and mapped back.
void DrawResized(const ViewMapping& m, platform::Dc& dc, int x, int y, int grow, bool gray) {
    const model::Rect s = HandleSquare(x, y);
    const DevicePoint a = m.LogicalToDevice(s.left, s.top);
    const DevicePoint b = m.LogicalToDevice(s.right, s.bottom);
    // Growing in device coordinates gives the same number of pixels at every zoom; the corners go
    // back to logical units because DrawSquare maps them again.
    const model::Point la = m.DeviceToLogical(a.x - grow, a.y - grow);
    const model::Point lb = m.DeviceToLogical(b.x + grow, b.y + grow);
    DrawSquare(m, dc, {la.x, la.y, lb.x, lb.y}, gray);
}

} // namespace

std::array<model::Point, 8> HandlePositions(const model::Rect& r) {
    const auto [mx, my] = model::Centre(r);
    return {model::Point{r.left, r.top}, {r.right, r.top},    {mx, r.top},   {r.left, my}, {r.right, my},
            {r.left, r.bottom},          {r.right, r.bottom}, {mx, r.bottom}};
}

void DrawHandle(const ViewMapping& m, platform::Dc& dc, int x, int y, bool gray) {
    DrawSquare(m, dc, HandleSquare(x, y), gray);
}

void DrawPointHandle(const ViewMapping& m, platform::Dc& dc, int x, int y, bool gray) {
    DrawResized(m, dc, x, y, -1, gray);
}

void DrawGroupHandle(const ViewMapping& m, platform::Dc& dc, int x, int y, bool gray) {
    DrawResized(m, dc, x, y, 2, gray);
}

void DrawObjectHandles(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, bool gray) {
    for (const model::Point p : HandlePositions(r)) {
        DrawHandle(m, dc, p.x, p.y, gray);
    }
}

void DrawGroupHandles(const ViewMapping& m, platform::Dc& dc, const model::Rect& r, bool gray) {
    for (const model::Point p : HandlePositions(r)) {
        DrawGroupHandle(m, dc, p.x, p.y, gray);
    }
}

} // namespace quillet::render
