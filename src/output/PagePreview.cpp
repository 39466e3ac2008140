/*
 * Draws the page scaled to a box of any shape by giving each axis its own resolution, then running
 * the same printing walker as RenderPageImage.
 */
#include "output/PagePreview.h"

#include "output/BandFilter.h"
#include "output/OutputResolution.h"

#include "model/DrawingDocument.h"
#include "platform/BandedPaint.h"
#include "platform/RasterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

namespace quillet::output {

QImage RenderPagePreview(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                         int width, int height, int pageWidth, int pageHeight) {
    // The page sides are divisors below, so zero has to be turned away here.
    if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::white);
    // 32-bit products, truncating: the page fills the box.
    const int ppiX = static_cast<int>(static_cast<long long>(width) * render::kUnitsPerInch / pageWidth);
    // A page of 12240 × 15840 in a box of 850 × 550 gets 100 pixels per inch across and 50 down.
    const int ppiY = static_cast<int>(static_cast<long long>(height) * render::kUnitsPerInch / pageHeight);
    const OutputResolution output(document, std::min(ppiX, 32767), std::min(ppiY, 32767));
    document.outputMode = 1;
    {
        const render::RealiserStyleValues values(realiser);
        const render::RenderContext context(document, render::ViewMapping::of(document, 96, 96), values);
        platform::PaintInBands(image, {std::max(1, ppiX), std::max(1, ppiY)}, QRegion(image.rect()),
                               [&](platform::RasterDc& dc, const platform::Rect& band) {
                                   dc.selectPen({});
                                   dc.selectBrush(platform::Brush::solid(platform::kWhite));
                                   // Each band draws the rectangle of the whole box and keeps its
                                   // own rows, so no edge appears where bands meet. It comes
                                   // first, so the objects lie on top.
                                   dc.rectangle({0, 0, width, height});
                                   render::PrintObjectList(context, dc, 0, 0, document.objects,
                                                           BandFilter(context.mapping, band, height));
                               });
    }
    return image;
}

} // namespace quillet::output
