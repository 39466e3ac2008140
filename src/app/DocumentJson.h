#pragma once
// The JSON form of a drawing that `quillet --dump` prints: the record fields, the style entries in
// use and the objects front-most first, under their documented names.

#include "model/GeometryBlocks.h"

#include <string>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::app {

class JsonWriter;

// Writes the document through the writer as it walks the objects, then finishes the writer.
// False when the writer's sink refused the text.
bool WriteDocumentJson(const model::DrawingDocument& document, JsonWriter& json);
// The record, styles and objects of a drawing as members of the object being written.
void WriteDrawingMembers(const model::DrawingDocument& document, JsonWriter& json);
// A stored name as UTF-8: the bytes themselves when they are UTF-8, else read as Windows-1252.
std::string PathText(const model::FixedText128& field);
// The whole text at once (for small documents and tests).
std::string DocumentJson(const model::DrawingDocument& document);

} // namespace quillet::app
