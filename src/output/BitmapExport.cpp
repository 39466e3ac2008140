/*
 * Turns a drawing into a bitmap of a chosen size by replaying its recorded metafile. ExportBitmap
 * takes the finished image from ExportBitmapImage, encodes it and writes it last, so the path is
 * touched only once the earlier steps have succeeded. Failures come back as sentences for the
 * user.
 */
#include "output/BitmapExport.h"

#include "model/SafeSave.h"
#include "output/MetafileExport.h"
#include "platform/BandedPaint.h"
#include "platform/MetafilePlayer.h"
#include "platform/PackedDibWriter.h"
#include "platform/RasterDc.h"

namespace quillet::output {

namespace {

std::string SizeText(int width, int height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

} // namespace

model::Expected<QImage, std::string> ExportBitmapImage(const ExportSource& source, int width, int height) {
    if (width <= 0 || height <= 0) {
        return "A bitmap of " + SizeText(width, height) +
               " pixels cannot be made: both sides need at least one pixel.";
    }
    // Widened to 64 bits before multiplying, since 65536 × 65536 would overflow an int. 16384 ×
    // 16384 is exactly the limit and still passes.
    if (static_cast<long long>(width) * height > kMaxExportBitmapPixels) {
        return "A bitmap of " + SizeText(width, height) + " pixels is too large to export (at most " +
               std::to_string(kMaxExportBitmapPixels) + " pixels).";
    }
    auto metafile = RecordExportMetafile(source);
    if (!metafile.ok()) {
        return metafile.error();
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return "There is not enough memory for a bitmap of " + SizeText(width, height) + " pixels.";
    }
    // Every band plays the whole picture, drawing only its own rows.
    const auto& m = source.mapping;
    platform::PaintInBands(image, {m.screenPixelsPerInchX, m.screenPixelsPerInchY}, QRegion(image.rect()),
                           [&](platform::RasterDc& dc, const platform::Rect&) {
                               // QImage leaves new pixels uninitialised, so this fill provides the
                               // background. It precedes the mapping change, while the rectangle
                               // still counts pixels.
                               dc.patBlt({0, 0, width, height}, platform::BlitOp::Whiteness);
                               dc.setMapMode(platform::MapMode::Anisotropic);
                               // The metafile's first record supplies the window extent. A picture
                               // 400 wide on a bitmap 801 wide gets a viewport of 800, so x = 400
                               // lands on the last column, 800.
                               dc.setViewportExtent({width - 1, height - 1});
                               platform::PlayMetafile(metafile.value(), dc);
                           });
    return image;
}

ExportStatus ExportBitmap(const ExportSource& source, const std::string& path, int width, int height,
                          int displayDepth) {
    auto image = ExportBitmapImage(source, width, height);
    if (!image.ok()) {
        return image.error();
    }
    const auto dib = platform::EncodePackedDib(image.value(), platform::DibDepthForDisplay(displayDepth));
    if (!dib) {
        return "There is not enough memory to convert the bitmap of " + SizeText(width, height) + " pixels.";
    }
    if (auto status = model::WriteFileAtomically(path, platform::BitmapFileBytes(*dib)); !status) {
        return status.error().message;
    }
    return {};
}

} // namespace quillet::output
