/*
 * Turns a run of text bytes into UTF-16 by trying the symbol faces first, then a code page
 * decoder, and last Windows-1252. Except where the decoder runs, the result has one UTF-16 unit
 * for each byte, so one index serves for bytes and text alike. Decoding clears m_singleBytes and
 * fills the two start tables through push(), and the accessors choose between index and table by
 * that flag.
 */
#include "platform/FontText.h"

#include "model/Windows1252.h"
#include "platform/SymbolEncoding.h"

#include <QStringDecoder>

namespace quillet::platform {

const char* codePageOf(std::uint8_t charSet) {
    switch (charSet) {
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 130:
        return "Johab";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 255:
        return "IBM437";
    default:
        return nullptr;
    }
}

FontText::FontText(std::string_view bytes, const Font& font) {
    switch (symbolFaceOf(font.faceName, font.charSet)) {
    case SymbolFace::Symbol:
        m_text.resize(static_cast<qsizetype>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            m_text[static_cast<qsizetype>(i)] = QChar(symbolToUnicode(static_cast<unsigned char>(bytes[i])));
        }
        return;
    case SymbolFace::Unmapped:
        // The space keeps its width so that words stay apart.
        m_text.resize(static_cast<qsizetype>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            m_text[static_cast<qsizetype>(i)] =
                bytes[i] == ' ' ? QChar(u' ') : QChar(QChar::ReplacementCharacter);
        }
        return;
    case SymbolFace::None:
        break;
    }
    // Reached only when the face is not a symbol face, so a symbol face keeps its own table even
    // if its character set names a code page.
    if (const char* codePage = codePageOf(font.charSet)) {
        decode(bytes, codePage);
        return;
    }
    m_windows1252 = true;
    m_text = QString::fromStdU16String(model::Windows1252ToUtf16(bytes));
}

bool FontText::decodesAsWindows1252(const Font& font) {
    return codePageOf(font.charSet) == nullptr &&
           symbolFaceOf(font.faceName, font.charSet) == SymbolFace::None;
}

QString FontText::character(std::size_t i) const {
    if (m_singleBytes) {
        return QString(m_text.at(static_cast<qsizetype>(i)));
    }
    return m_text.mid(m_textStarts[i], m_textStarts[i + 1] - m_textStarts[i]);
}

void FontText::decode(std::string_view bytes, const char* codePage) {
    QStringDecoder decoder(codePage);
    if (!decoder.isValid()) {
        // No decoder for the code page: every byte shows as a replacement.
        m_text = QString(static_cast<qsizetype>(bytes.size()), QChar::ReplacementCharacter);
        return;
    }
    // Cleared only once the decoder is known to work: the fallback above is still one unit a byte
    // and needs no tables.
    m_singleBytes = false;
    // Both tables begin with the boundary 0, and push() adds the end of each character, so n
    // characters have n + 1 entries. A one-byte letter followed by a two-byte character gives byte
    // starts 0, 1, 3 and text starts 0, 1, 2.
    m_byteStarts.assign(1, 0);
    m_textStarts.assign(1, 0);
    // Fed a byte at a time, the decoder says nothing until a character is whole, so each
    // character's bytes are known; a double-byte character is never split.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        QString out = decoder.decode(QByteArrayView(bytes.data() + i, 1));
        if (!out.isEmpty()) {
            push(std::move(out), i + 1);
        }
    }
    // A last boundary short of the end means the decoder still holds an unfinished character. One
    // replacement takes all its bytes, so the table again ends at bytes.size().
    if (m_byteStarts.back() < bytes.size()) {
        push(QString(QChar::ReplacementCharacter), bytes.size());
    }
}

void FontText::push(QString characters, std::size_t endByte) {
    m_text += characters;
    m_byteStarts.push_back(endByte);
    m_textStarts.push_back(m_text.size());
}

} // namespace quillet::platform
