#pragma once

#include <cstdint>

namespace quillet::model {

class DrawingDocument;

// The smallest positive group number that no top-level object carries. Linear in the objects.
std::uint16_t UnusedGroupNumber(const DrawingDocument& document);

} // namespace quillet::model
