#pragma once
// The JSON form of a drawing that `quillet --dump` prints: the record fields, the style entries in
// use and the objects front-most first, under their documented names.

#include <string>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::app {

class JsonWriter;

// Writes the document through the writer as it walks the objects, then finishes the writer.
// False when the writer's sink refused the text.
bool WriteDocumentJson(const model::DrawingDocument& document, JsonWriter& json);
// The whole text at once (for small documents and tests).
std::string DocumentJson(const model::DrawingDocument& document);

} // namespace quillet::app
