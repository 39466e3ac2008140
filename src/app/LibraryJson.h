#pragma once
// The JSON form of a symbol library that `quillet --dump` prints: the header fields, the
// dependent records and each symbol with its entry fields, description and drawing.

#include <string>

namespace quillet::model {
class LibraryDocument;
}

namespace quillet::app {

class JsonWriter;

// Writes the library through the writer, then finishes it. False when the sink refused the text.
bool WriteLibraryJson(const model::LibraryDocument& library, JsonWriter& json);

} // namespace quillet::app
