#pragma once
// The pixels of a view's client area and the region of them waiting to be repainted. Painting
// happens here and only copies reach the screen, so inverted feedback behaves as on a screen
// that keeps its pixels: drawn twice it is gone, and only a repaint of an area replaces it.

#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

namespace quillet::view {

class PixelSurface {
public:
    // A white surface of the size, wholly pending.
    explicit PixelSurface(QSize size);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    QSize size() const { return m_image.size(); }
    QRect rect() const { return m_image.rect(); }

    // A new white surface when the size differs, wholly pending; the same surface otherwise.
    void resize(QSize size);

    // Adds the part of rect within the surface to the pending region. Returns true when the
    // region was empty before and is not now: the owner asks for a repaint then. Many scattered
    // rectangles are merged into their bounding rectangle, so that invalidating a hundred
    // thousand objects costs no more than a linear walk.
    bool invalidate(const QRect& rect);
    bool hasPending() const { return !m_bounds.isEmpty(); }
    // True when invalidating anything within rect would leave the pending region as it is: the
    // rectangles were merged, and their bounds hold all of rect that lies on the surface.
    bool covers(const QRect& rect) const;
    QRegion pending() const;
    QRegion takePending();

    // Moves the pixels within rect by (dx, dy); they may land outside rect but not outside the
    // surface. The pending part of rect moves with them, and whatever part of rect and of its
    // destination no moved pixel covers becomes pending (for moves along one axis). Returns the
    // region whose pixels changed.
    QRegion scroll(const QRect& rect, int dx, int dy);

private:
    QImage m_image;
    std::vector<QRect> m_rects; // the pending rectangles, until they are merged
    QRect m_bounds;             // their bounding rectangle
    bool m_merged = false;      // only m_bounds counts
};

} // namespace quillet::view
