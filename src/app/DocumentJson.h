#pragma once
// The JSON form of a drawing that `quillet --dump` prints: the record fields, the style entries in
// use and the objects front-most first, under their documented names.

#include <string>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::app {

std::string DocumentJson(const model::DrawingDocument& document);

} // namespace quillet::app
