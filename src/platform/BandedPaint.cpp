/*
 * Paints an image by running one callback over horizontal bands on a pool of threads, or once over
 * the whole area when it is too small to divide. The bands share the surface's pixels, and if a
 * device context reports drawing that was not faithful to its band, everything is painted again
 * undivided. A callback may therefore run concurrently and repeatedly, so it must clear its own
 * background and not change shared state unguarded.
 */
#include "platform/BandedPaint.h"

#include "platform/PaintThreads.h"
#include "platform/RasterDc.h"

#include <algorithm>
#include <atomic>

namespace quillet::platform {

namespace {

void PaintWhole(QImage& surface, Size pixelsPerInch, const QRegion& area, const Rect& bounds,
                const BandPaint& paint) {
    RasterDc dc(surface, pixelsPerInch);
    dc.setClipLimit(area);
    paint(dc, bounds);
}

} // namespace

int BandCount(const Rect& bounds, int threads) {
    const long long rows = std::max(0, bounds.bottom - bounds.top);
    const long long pixels = rows * std::max(0, bounds.right - bounds.left);
    if (threads <= 1 || pixels < kMinBandedPixels) {
        return 1;
    }
    // Few rows mean fewer bands than threads; below kMinBandRows the division gives 0, which is
    // lifted to 1.
    return static_cast<int>(std::clamp<long long>(rows / kMinBandRows, 1, threads));
}

std::vector<Rect> SplitIntoBands(const Rect& bounds, int count) {
    const int rows = std::max(0, bounds.bottom - bounds.top);
    // No more bands than rows, so none is empty; with no rows at all, one empty band remains.
    count = std::clamp(count, 1, std::max(1, rows));
    std::vector<Rect> bands;
    bands.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Each band ends where the next begins: 10 rows in 3 bands split at 3 and 6, giving 3, 3
        // and 4 rows.
        const int top = bounds.top + static_cast<int>(static_cast<long long>(rows) * i / count);
        const int bottom = bounds.top + static_cast<int>(static_cast<long long>(rows) * (i + 1) / count);
        bands.push_back({bounds.left, top, bounds.right, bottom});
    }
    return bands;
}

bool PaintInBands(QImage& surface, Size pixelsPerInch, const QRegion& area, const BandPaint& paint, int bands,
                  PaintThreads* threads) {
    if (surface.format() != QImage::Format_RGB32) {
        surface.convertTo(QImage::Format_RGB32);
    }
    const QRect b = area.boundingRect().intersected(surface.rect());
    if (b.isEmpty()) {
        return false;
    }
    // QRect's right and bottom name the last pixel inside, hence the + 1 for exclusive edges.
    const Rect bounds{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    PaintThreads& pool = threads != nullptr ? *threads : PaintThreads::shared();
    if (bands == 0) {
        bands = BandCount(bounds, pool.threads());
    }
    if (bands <= 1) {
        PaintWhole(surface, pixelsPerInch, area, bounds, paint);
        // False here means that the picture was not painted in bands, not that painting failed.
        return false;
    }
    const std::vector<Rect> parts = SplitIntoBands(bounds, bands);
    // Taken once here: every band's image shares these pixels, and none of them may detach.
    uchar* bits = surface.bits();
    const int width = surface.width();
    const int height = surface.height();
    const qsizetype stride = surface.bytesPerLine();
    std::atomic<bool> faithful = true;
    pool.run(static_cast<int>(parts.size()), [&](int i) {
        const Rect& part = parts[static_cast<std::size_t>(i)];
        // Wraps the whole surface without copying, so coordinates match an undivided drawing;
        // setBand then keeps each thread to its own rows.
        QImage rows(bits, width, height, stride, QImage::Format_RGB32);
        RasterDc dc(rows, pixelsPerInch);
        dc.setClipLimit(area);
        dc.setBand(part.top, part.bottom);
        paint(dc, part);
        if (!dc.faithfulToBand()) {
            faithful = false;
        }
    });
    if (!faithful) {
        PaintWhole(surface, pixelsPerInch, area, bounds, paint);
    }
    return faithful;
}

} // namespace quillet::platform
