/*
 * Converts text one character at a time through the model's Windows-1252 table, one byte to one
 * UTF-16 unit and one code point to one byte.
 */
#include "platform/Cp1252.h"

#include "model/Windows1252.h"

#include <QList>

namespace quillet::platform {

QString fromCp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // Where char is signed, byte 0x80 reads as -128; the cast to unsigned char makes it 128 again.
    for (const char byte : bytes) {
        // Every code point of the code page lies in the Basic Multilingual Plane.
        out.append(
            QChar(static_cast<char16_t>(model::Windows1252ToCodePoint(static_cast<unsigned char>(byte)))));
    }
    return out;
}

std::string toCp1252(const QString& text, char replacement) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Whole code points, so a character beyond U+FFFF gives one replacement, not two.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        const auto byte = model::CodePointToWindows1252(static_cast<char32_t>(codePoint));
        out.push_back(byte ? static_cast<char>(*byte) : replacement);
    }
    return out;
}

} // namespace quillet::platform
