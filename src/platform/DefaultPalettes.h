#pragma once
// The colours a bitmap means when it carries no colour table of its own, as 0xFFRRGGBB.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillet::platform {

// The 16 display colours in palette-index order: the eight dark colours with light gray, then dark
// gray and the eight bright ones. A packed 4-bit pixel is an index into this table.
inline constexpr std::array<std::uint32_t, 16> kSixteenColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// The 20 static colours of the system palette: the first ten sit at indices 0 to 9, the last ten
// at 246 to 255.
inline constexpr std::array<std::uint32_t, 20> kStaticColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
    0xFFC0C0C0, 0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4, 0xFF808080, 0xFFFF0000,
    0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// The default 256-entry palette: the static colours at both ends, black between them.
constexpr std::uint32_t SystemPaletteColour(std::size_t index) {
    if (index < 10) {
        return kStaticColours[index];
    }
    if (index >= 246 && index < 256) {
        return kStaticColours[index - 236];
    }
    return 0xFF000000;
}

} // namespace quillet::platform
