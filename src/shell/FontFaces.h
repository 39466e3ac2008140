#pragma once
// The typefaces the font dialog offers: the system's font families (fontconfig, through Qt's font
// database) in the database's order, each once (a family several foundries make is one face),
// with the sizes of a face that is not scalable.
// A family whose name Windows-1252 cannot hold, or that does not fit the 31 bytes of a stored
// face name, is left out: a drawing could not name it.

#include <cstdint>
#include <string>
#include <vector>

namespace quillet::shell {

// One distinct cell height of a raster face, in pixels, with its internal leading.
struct RasterSize {
    int height = 0;
    int internalLeading = 0;
    friend bool operator==(const RasterSize&, const RasterSize&) = default;
};

struct FontFace {
    std::string name; // Windows-1252 bytes, as a face name is stored
    bool raster = false;
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t charSet = 0;
    std::vector<RasterSize> sizes; // a raster face's, in the order found, one per cell height
};

// The sizes list of a face, in points: a raster face's own sizes, each
// ((height − internal leading) × 72 + ppi / 2) / ppi, in their order; any other face's the fixed
// 6, 8, 10, 12, 14, 16, 18, 20, 24, 32 and 40.
std::vector<int> FaceSizes(const FontFace& face, int pixelsPerInchY);

// The installed faces. Needs a QGuiApplication.
std::vector<FontFace> SystemFontFaces();

} // namespace quillet::shell
