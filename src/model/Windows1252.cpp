/*
 * Converts text between single Windows-1252 bytes and Unicode. Both directions share one table for
 * 0x80 to 0x9F; outside that range byte and code point have the same value. The string functions
 * go character by character through the two single-character conversions, so a byte decoded to a
 * code point encodes back to the same byte.
 */
#include "model/Windows1252.h"

#include <array>

namespace quillet::model {

namespace {

// 0x80..0x9F; the undefined positions 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their C1 values.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are the longest form needed, as no decoded byte exceeds 0x2122. For example, 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char32_t Windows1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80u];
    }
    return byte;
}

std::optional<unsigned char> CodePointToWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    // Code points 0x80 to 0x9F are searched too: 0x81 is in the table and returns 0x81, but 0x80
    // is not and returns nothing.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, byte 0xE9 is negative; the cast restores 0 to 255 before the table
        // test.
        AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::u16string Windows1252ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        out.push_back(static_cast<char16_t>(Windows1252ToCodePoint(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string Windows1252FromCodePoints(std::u32string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t codePoint : text) {
        const auto byte = CodePointToWindows1252(codePoint);
        out.push_back(byte ? static_cast<char>(*byte) : replacement);
    }
    return out;
}

} // namespace quillet::model
