#pragma once
// The entries of the font, brush and pen tables, the same layout in a document and in the
// application-wide shared tables.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::model {

using FaceName = std::array<char, 32>; // NUL-terminated; empty marks a free font entry

std::string FaceNameString(const FaceName& face);
// The face name stored as the record holds it: at most 31 bytes and a NUL, the rest zero.
FaceName MakeFaceName(std::string_view name);

enum FontStyleBits : std::uint16_t {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeout = 8,
};

struct FontEntry {
    FaceName faceName{};
    std::uint16_t pitchAndFamily = 0;
    std::uint16_t charSet = 0;
    std::uint16_t pointSize = 0;
    std::uint16_t styleBits = 0;
    std::uint16_t useCount = 0;

    bool inUse() const { return faceName[0] != '\0'; }
    friend bool operator==(const FontEntry&, const FontEntry&) = default;
};

struct BrushEntry {
    std::uint8_t inUse = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint16_t hatch = 0; // 0 solid, 1..6 the hatch patterns
    std::uint16_t transparent = 0;
    std::uint16_t useCount = 0;
    friend bool operator==(const BrushEntry&, const BrushEntry&) = default;
};

struct PenEntry {
    std::uint8_t inUse = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint16_t dash = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    std::uint16_t width = 0; // LogicalUnits; 0 = the thinnest line
    std::uint16_t useCount = 0;
    friend bool operator==(const PenEntry&, const PenEntry&) = default;
};

// The font given to new Text objects, kept by value in the document record.
struct CurrentFont {
    FaceName faceName{};
    std::uint16_t pointSize = 0;
    std::uint16_t styleBits = 0;
    std::uint16_t pitchAndFamily = 0;
    std::uint16_t charSet = 0;
    friend bool operator==(const CurrentFont&, const CurrentFont&) = default;
};

} // namespace quillet::model
