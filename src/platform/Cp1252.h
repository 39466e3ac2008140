#pragma once
// Windows-1252 text bytes, as objects store them, to and from Qt strings at text output and
// the edit boxes. Every byte decodes (the five bytes the code page leaves undefined become the
// C1 controls of the same value); a character the code page cannot hold encodes as replacement.

#include <QString>

#include <string>
#include <string_view>

namespace quillet::platform {

QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text, char replacement = '?');

} // namespace quillet::platform
