#pragma once
// Text bytes in objects are Windows-1252. These convert them to and from UTF-8 at the edges
// (text output, the edit box, the JSON dump).

#include <optional>
#include <string>
#include <string_view>

namespace quillet::model {

// Every byte has a meaning; the five bytes the code page leaves undefined map to the C1 controls
// of the same value, so decoding never loses a byte.
std::string Windows1252ToUtf8(std::string_view bytes);
// The code point of one byte.
char32_t Windows1252ToCodePoint(unsigned char byte);
// The byte for a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> CodePointToWindows1252(char32_t codePoint);

} // namespace quillet::model
