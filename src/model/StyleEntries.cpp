/*
 * Converts between text and the fixed 32-byte face name.
 */
#include "model/StyleEntries.h"

#include <algorithm>

namespace quillet::model {

std::string FaceNameString(const FaceName& face) {
    const auto end = std::find(face.begin(), face.end(), '\0');
    return std::string(face.begin(), end);
}

FaceName MakeFaceName(std::string_view name) {
    FaceName face{};
    // The last byte stays zero: a 40-byte name keeps its first 31.
    const std::size_t n = std::min(name.size(), face.size() - 1);
    std::copy_n(name.begin(), n, face.begin());
    return face;
}

} // namespace quillet::model
