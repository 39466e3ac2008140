#pragma once
// The ternary raster operations of block transfers: each of the 256 is a truth table of the
// pattern (brush), source and destination bits, in bits 16 to 23 of its code. Bit
// (p << 2 | s << 1 | d) of the table is the result for those three bits.

#include <cstdint>

namespace quillet::platform {

// The truth table of an operation code; the low word (how the platform encoded it) is ignored.
constexpr std::uint8_t ternaryTable(std::uint32_t code) {
    return static_cast<std::uint8_t>(code >> 16);
}

// Whether the result depends on the source, or on the pattern.
constexpr bool ternaryUsesSource(std::uint8_t table) {
    return ((table ^ (table >> 2)) & 0x33u) != 0;
}
constexpr bool ternaryUsesPattern(std::uint8_t table) {
    return ((table ^ (table >> 4)) & 0x0Fu) != 0;
}

// The operation on every bit of the three words at once.
constexpr std::uint32_t ternaryApply(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if ((table >> i & 1u) != 0) {
            result |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
        }
    }
    return result;
}

} // namespace quillet::platform
