// Reads raw bytes as a drawing file and, when they read, exports the page as PNG export does:
// every object through the printing walker, the output pens and fonts and the raster device
// context, then the picture encoded as PNG. At a few pixels per inch each run stays quick while
// every renderer, bitmap decoder and metafile picture is still reached. The page is drawn three
// times, and must come out the same each time.
#include "FuzzApplication.h"
#include "model/ByteReader.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/SharedStyles.h"
#include "output/PageImage.h"
#include "platform/QtStyleRealiser.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdlib>

using namespace quillet;

namespace {

constexpr int kPixelsPerInch = 6;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartApplication("fuzz_page_export");
    platform::QtStyleRealiser realiser;
    model::SharedStyles shared(realiser);
    auto document = model::NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    model::ByteReader in(std::span(data, size));
    if (model::ReadDrawing(in, *document)) {
        const QImage image = output::RenderPageImage(*document, realiser, kPixelsPerInch);
        const int width = output::kDefaultPageWidth * kPixelsPerInch / 1440;
        const int height = output::kDefaultPageHeight * kPixelsPerInch / 1440;
        if (image.width() != width || image.height() != height) {
            std::abort();
        }
        // Drawn again, the texts are prepared to be kept; drawn a third time, they are painted
        // from what was kept: every picture is the first one.
        for (int again = 0; again < 2; ++again) {
            if (output::RenderPageImage(*document, realiser, kPixelsPerInch) != image) {
                std::abort();
            }
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG") || png.isEmpty()) {
            std::abort();
        }
    }
    shared.openDocuments.remove(*document);
    return 0;
}
