#include "output/PageImage.h"

#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/BandedPaint.h"
#include "platform/RasterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace quillet::output {

namespace {

// The objects a band of the page needs: those within 5 pixels of its rows, as a repaint of the
// rows would filter them. Beyond the page's own top and bottom edges, and to either side,
// nothing is left out, as the page drawn whole leaves out nothing.
std::optional<model::Rect> BandFilter(const render::ViewMapping& m, const platform::Rect& band, int height) {
    if (band.top <= 0 && band.bottom >= height) {
        return std::nullopt;
    }
    constexpr int kLow = std::numeric_limits<std::int16_t>::min();
    constexpr int kHigh = std::numeric_limits<std::int16_t>::max();
    const auto logical = [&](int y) {
        const long long units = static_cast<long long>(y) * render::kUnitsPerInch / m.outputPixelsPerInchY;
        return static_cast<std::int16_t>(std::clamp<long long>(units, kLow, kHigh));
    };
    const std::int16_t top = band.top <= 0 ? kLow : logical(band.top - 5);
    const std::int16_t bottom = band.bottom >= height ? kHigh : logical(band.bottom + 5);
    return model::Rect{kLow, top, kHigh, bottom};
}

} // namespace

QImage RenderPageImage(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                       int pixelsPerInch, int pageWidth, int pageHeight) {
    const int width = pageWidth * pixelsPerInch / render::kUnitsPerInch;
    const int height = pageHeight * pixelsPerInch / render::kUnitsPerInch;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::white);

    const std::int16_t savedMode = document.outputMode;
    const std::int16_t savedX = document.outputPixelsPerInchX;
    const std::int16_t savedY = document.outputPixelsPerInchY;
    document.outputMode = 1;
    document.outputPixelsPerInchX = static_cast<std::int16_t>(pixelsPerInch);
    document.outputPixelsPerInchY = static_cast<std::int16_t>(pixelsPerInch);
    model::CreateOutputFonts(document);
    model::CreateOutputPens(document);
    {
        const render::RealiserStyleValues values(realiser);
        const render::RenderContext context(document, render::ViewMapping::of(document, 96, 96), values);
        const QRegion area(image.rect());
        platform::PaintInBands(image, {pixelsPerInch, pixelsPerInch}, area,
                               [&](platform::RasterDc& dc, const platform::Rect& band) {
                                   dc.patBlt({0, 0, width, height}, platform::BlitOp::Whiteness);
                                   render::PrintObjectList(context, dc, 0, 0, document.objects,
                                                           BandFilter(context.mapping, band, height));
                               });
    }
    model::DeleteOutputFonts(document.shared());
    model::DeleteOutputPens(document.shared());
    document.outputMode = savedMode;
    document.outputPixelsPerInchX = savedX;
    document.outputPixelsPerInchY = savedY;
    return image;
}

} // namespace quillet::output
