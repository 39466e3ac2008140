#pragma once
// Device sizes of pens and fonts: 32-bit products, truncating division.

#include <cstdint>

namespace quillet::model {

// A pen of width LogicalUnits on a device of pixelsPerInch: width × ppi / 1440, at least 1.
constexpr int PenPixelWidth(std::uint16_t width, int pixelsPerInch) {
    const std::uint32_t w =
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(pixelsPerInch) / 1440u;
    return w == 0 ? 1 : static_cast<int>(w);
}

// The cell height of a font of pointSize points: size × ppi / 72.
constexpr int FontPixelHeight(std::uint16_t pointSize, int pixelsPerInch) {
    return static_cast<int>(static_cast<std::uint32_t>(pointSize) *
                            static_cast<std::uint32_t>(pixelsPerInch) / 72u);
}

} // namespace quillet::model
