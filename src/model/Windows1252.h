#pragma once
// Text bytes in objects are Windows-1252. These convert them to and from Unicode at the edges:
// UTF-8 for the JSON dump, UTF-16 and code points for the toolkit's strings at text output and
// the edit box.

#include <optional>
#include <string>
#include <string_view>

namespace quillet::model {

// Every byte has a meaning; the five bytes the code page leaves undefined map to the C1 controls
// of the same value, so decoding never loses a byte.
std::string Windows1252ToUtf8(std::string_view bytes);
// One UTF-16 unit a byte: every code point of the code page lies in the Basic Multilingual Plane.
std::u16string Windows1252ToUtf16(std::string_view bytes);
// A byte a code point; one the code page cannot hold becomes replacement.
std::string Windows1252FromCodePoints(std::u32string_view text, char replacement = '?');
// The code point of one byte.
char32_t Windows1252ToCodePoint(unsigned char byte);
// The byte for a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> CodePointToWindows1252(char32_t codePoint);

} // namespace quillet::model
