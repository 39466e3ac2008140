#pragma once
// Text bytes as the characters they stand for in the font that draws them. The font's character
// set names the code page (0 Windows-1252, 128 Shift-JIS, 134 GBK, 161 Greek, 204 Cyrillic, ...);
// a symbol face maps its bytes by its own table (SymbolEncoding.h). A double-byte character is
// one character of two bytes. Bytes the code page cannot decode, and a lead byte cut off at the
// end, become U+FFFD, so they show as a replacement and never as Latin letters.

#include "platform/DcTypes.h"

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillet::platform {

class FontText {
public:
    FontText(std::string_view bytes, const Font& font);

    const QString& text() const { return m_text; }
    // Characters, each a run of bytes and a run of UTF-16 units of text().
    std::size_t size() const {
        return m_singleBytes ? static_cast<std::size_t>(m_text.size()) : m_byteStarts.size() - 1;
    }
    std::size_t firstByte(std::size_t i) const { return m_singleBytes ? i : m_byteStarts[i]; }
    std::size_t byteCount(std::size_t i) const {
        return m_singleBytes ? 1 : m_byteStarts[i + 1] - m_byteStarts[i];
    }
    QString character(std::size_t i) const;
    // True for the Windows-1252 texts: one character a byte, one UTF-16 unit a character.
    bool isWindows1252() const { return m_windows1252; }
    // Whether text in font is Windows-1252, without decoding any (for measuring in the hot path).
    static bool decodesAsWindows1252(const Font& font);

private:
    void decode(std::string_view bytes, const char* codePage);
    void push(QString characters, std::size_t endByte);

    QString m_text;
    bool m_singleBytes = true;
    bool m_windows1252 = false;
    // Where each character starts, and one past the last; filled only for the decoded code pages.
    std::vector<std::size_t> m_byteStarts;
    std::vector<qsizetype> m_textStarts;
};

// The code page of a character set, as the decoder names it; nullptr for Windows-1252 (0, the
// default set 1 and any set not known) and for the symbol set (2).
const char* codePageOf(std::uint8_t charSet);

} // namespace quillet::platform
