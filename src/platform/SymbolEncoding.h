#pragma once
// Text in symbol faces: their bytes stand for pictures, not for the letters of a code page. The
// "Symbol" face has a published mapping to Unicode (Greek letters, mathematical operators,
// arrows and the pieces of large brackets); the other common symbol faces have none, so their
// characters become a visible replacement.

#include <cstdint>
#include <string_view>

namespace quillet::platform {

enum class SymbolFace {
    None,     // a text face: the character set decides
    Symbol,   // "Symbol" and its twins: mapped character by character
    Unmapped, // "Wingdings", "MT Extra" and their kin: no public mapping
};

// Faces are compared without regard to case. A font of the symbol character set (2) in a face
// that is not known is taken as an unmapped symbol face.
SymbolFace symbolFaceOf(std::string_view faceName, std::uint8_t charSet);

// The Unicode character a byte of the "Symbol" face stands for; U+FFFD for the bytes the face
// leaves undefined.
char16_t symbolToUnicode(unsigned char byte);

} // namespace quillet::platform
