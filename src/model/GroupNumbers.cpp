#include "model/GroupNumbers.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"

#include <vector>

namespace quillet::model {

// The smallest positive number missing from the top-level groups is the number the restarting
// walk would settle on; one pass marks which of 1..count+1 are present.
std::uint16_t UnusedGroupNumber(const DrawingDocument& document) {
    const std::size_t limit = std::min<std::size_t>(document.objects.size() + 1, 0xFFFF);
    std::vector<bool> present(limit + 1, false);
    for (const DrawObject& object : document.objects) {
        if (object.group >= 1 && object.group <= limit) {
            present[object.group] = true;
        }
    }
    for (std::size_t n = 1; n <= limit; ++n) {
        if (!present[n]) {
            return static_cast<std::uint16_t>(n);
        }
    }
    return static_cast<std::uint16_t>(limit + 1);
}

} // namespace quillet::model
