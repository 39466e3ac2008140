#include "view/PixelSurface.h"

#include <cstring>

namespace quillet::view {

namespace {

// Beyond this many rectangles the pending region is its bounding rectangle: a region of many
// parts costs more to build than the repaint it saves.
constexpr std::size_t kMaxPendingRects = 64;

} // namespace

PixelSurface::PixelSurface(QSize size) : m_image(size.expandedTo({0, 0}), QImage::Format_RGB32) {
    m_image.fill(Qt::white);
    invalidate(m_image.rect());
}

void PixelSurface::resize(QSize size) {
    size = size.expandedTo({0, 0});
    if (size == m_image.size()) {
        return;
    }
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    takePending();
    invalidate(m_image.rect());
}

bool PixelSurface::invalidate(const QRect& rect) {
    const QRect r = rect.intersected(m_image.rect());
    if (r.isEmpty()) {
        return false;
    }
    const bool wasEmpty = m_bounds.isEmpty();
    m_bounds = m_bounds.united(r);
    if (!m_merged) {
        m_rects.push_back(r);
        if (m_rects.size() > kMaxPendingRects) {
            m_merged = true;
            m_rects.clear();
        }
    }
    return wasEmpty;
}

bool PixelSurface::covers(const QRect& rect) const {
    const QRect r = rect.intersected(m_image.rect());
    return m_merged && (r.isEmpty() || m_bounds.contains(r));
}

QRegion PixelSurface::pending() const {
    if (m_merged) {
        return QRegion(m_bounds);
    }
    QRegion region;
    for (const QRect& r : m_rects) {
        region += r;
    }
    return region;
}

QRegion PixelSurface::takePending() {
    QRegion region = pending();
    m_rects.clear();
    m_bounds = QRect();
    m_merged = false;
    return region;
}

QRegion PixelSurface::scroll(const QRect& rect, int dx, int dy) {
    const QRect source = rect.intersected(m_image.rect());
    const QRect target = source.translated(dx, dy).intersected(m_image.rect());
    if (!target.isEmpty()) {
        uchar* bits = m_image.bits();
        const qsizetype stride = m_image.bytesPerLine();
        const auto width = static_cast<std::size_t>(target.width()) * sizeof(quint32);
        auto moveRow = [&](int y) {
            uchar* to = bits + y * stride + target.left() * 4;
            const uchar* from = bits + (y - dy) * stride + (target.left() - dx) * 4;
            std::memmove(to, from, width);
        };
        // Rows are copied away from the direction of the move, so no source row is overwritten
        // before it is read.
        if (dy > 0) {
            for (int y = target.bottom(); y >= target.top(); --y) {
                moveRow(y);
            }
        } else {
            for (int y = target.top(); y <= target.bottom(); ++y) {
                moveRow(y);
            }
        }
    }

    // Everything between where the rectangle was and where it went that the moved pixels do not
    // cover needs painting: the strip they left, and, when they moved further than the part of
    // the rectangle inside the image, the band between the two.
    const QRect swept = rect.united(rect.translated(dx, dy)).intersected(m_image.rect());
    const QRegion before = takePending();
    const QRegion uncovered = QRegion(swept) - QRegion(target);
    const QRegion next =
        (before - QRegion(rect)) + ((before & QRegion(rect)).translated(dx, dy) & target) + uncovered;
    for (const QRect& r : next) {
        invalidate(r);
    }
    return QRegion(target);
}

} // namespace quillet::view
