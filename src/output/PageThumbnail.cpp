/*
 * Makes a thumbnail by drawing the page through RenderPageImage and scaling the result smoothly to
 * the final size.
 */
#include "output/PageThumbnail.h"

#include "render/ViewMapping.h"

#include <algorithm>

namespace quillet::output {

QImage RenderPageThumbnail(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                           int size, int pageWidth, int pageHeight) {
    if (size < 1 || pageWidth < 1 || pageHeight < 1) {
        return {};
    }
    const long longer = std::max(pageWidth, pageHeight);
    const auto scaled = [&](long side) {
        // Adding half the divisor rounds to nearest: size 256 and a page of 12240 × 15840 give a
        // width of 3141360 / 15840 = 198. A very thin page still gets one pixel.
        return static_cast<int>(std::max(1L, (size * side + longer / 2) / longer));
    };
    const int width = scaled(pageWidth);
    const int height = scaled(pageHeight);
    // The resolution at which the longer side is at least twice size pixels long.
    const long wanted = (2L * size * render::kUnitsPerInch + longer - 1) / longer;
    // The same page gives 47, drawn 517 pixels long. For a tiny page the cap of 1200 wins over the
    // factor of two.
    const int pixelsPerInch = static_cast<int>(std::clamp(wanted, 1L, 1200L));
    const QImage page = RenderPageImage(document, realiser, pixelsPerInch, pageWidth, pageHeight);
    if (page.isNull()) {
        return {};
    }
    return page.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace quillet::output
