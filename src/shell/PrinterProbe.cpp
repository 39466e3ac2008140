/*
 * Turns a printer's printable area from pixels into the 1440-per-inch units of a page, falling
 * back to a default-constructed PageSize when there is nothing to measure.
 */
#include "shell/PrinterProbe.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

namespace quillet::shell {

PageSize PageOfPrintableArea(int width, int height, int pixelsPerInchX, int pixelsPerInchY) {
    if (width <= 0 || height <= 0 || pixelsPerInchX <= 0 || pixelsPerInchY <= 0) {
        return PageSize{};
    }
    // The product is taken in 64 bits, so it cannot overflow before the division: 2550 pixels at
    // 300 per inch give 2550 × 1440 / 300 = 12240.
    const long long w = static_cast<long long>(width) * 1440 / pixelsPerInchX;
    const long long h = static_cast<long long>(height) * 1440 / pixelsPerInchY;
    return {static_cast<int>(std::min<long long>(w, 32767)), static_cast<int>(std::min<long long>(h, 32767))};
}

bool ProbePrinter(PageSize& page, const QPrinter* printer) {
    page = PageSize{};
    if (!printer) {
        return false;
    }
    const int resolution = printer->resolution();
    const QRect area = printer->pageLayout().paintRectPixels(resolution);
    if (resolution <= 0 || area.width() <= 0 || area.height() <= 0) {
        return false;
    }
    page = PageOfPrintableArea(area.width(), area.height(), resolution, resolution);
    return true;
}

} // namespace quillet::shell
