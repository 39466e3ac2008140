// Plays raw bytes as a metafile onto a raster device context over a small surface, so every
// figure, text and bitmap record reaches the scan conversion with whatever mapping the bytes
// set up. The surface must keep its size and the caller's saves must stay paired.
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <memory>
#include <span>

using namespace quillet::platform;

namespace {

// Text needs the application object; offscreen, so no display is used.
void StartApplication() {
    static std::unique_ptr<QGuiApplication> application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz_metafile_raster";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartApplication();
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
