// Plays raw bytes as a metafile onto a raster device context over a small surface, so every
// figure, text and bitmap record reaches the scan conversion with whatever mapping the bytes
// set up. The surface must keep its size and the caller's saves must stay paired.
#include "FuzzApplication.h"
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QImage>

#include <cstdlib>
#include <span>

using namespace quillet::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillet::fuzz::StartApplication("fuzz_metafile_raster");
    QImage surface(48, 40, QImage::Format_RGB32);
    surface.fill(Qt::white);
    {
        RasterDc dc(surface);
        const int before = dc.saveState();
        PlayMetafile(std::span(data, size), dc);
        if (!dc.restoreState(before) || dc.restoreState(-1)) {
            std::abort();
        }
    }
    if (surface.width() != 48 || surface.height() != 40 || surface.format() != QImage::Format_RGB32) {
        std::abort();
    }
    return 0;
}
