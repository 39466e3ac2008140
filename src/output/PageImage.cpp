/*
 * Draws a page into an image as print output, in bands that may run on several threads, with the
 * document in output mode until the image is done.
 */
#include "output/PageImage.h"

#include "output/BandFilter.h"
#include "output/OutputResolution.h"

#include "model/DrawingDocument.h"
#include "platform/BandedPaint.h"
#include "platform/RasterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

namespace quillet::output {

QImage RenderPageImage(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                       int pixelsPerInch, int pageWidth, int pageHeight) {
    // Multiplying first keeps fractions of an inch: 12240 units at 600 pixels per inch give 5100,
    // where dividing first would cut 8.5 inches to 8.
    const int width = pageWidth * pixelsPerInch / render::kUnitsPerInch;
    const int height = pageHeight * pixelsPerInch / render::kUnitsPerInch;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::white);

    const OutputResolution output(document, pixelsPerInch, pixelsPerInch);
    document.outputMode = 1;
    {
        const render::RealiserStyleValues values(realiser);
        const render::RenderContext context(document, render::ViewMapping::of(document, 96, 96), values);
        const QRegion area(image.rect());
        platform::PaintInBands(image, {pixelsPerInch, pixelsPerInch}, area,
                               [&](platform::RasterDc& dc, const platform::Rect& band) {
                                   // The clear is part of the callback because PaintInBands may
                                   // call it again for the whole image, over bands already drawn.
                                   dc.patBlt({0, 0, width, height}, platform::BlitOp::Whiteness);
                                   render::PrintObjectList(context, dc, 0, 0, document.objects,
                                                           BandFilter(context.mapping, band, height));
                               });
    }
    return image;
}

} // namespace quillet::output
