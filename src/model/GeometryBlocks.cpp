/*
 * Works out how many bytes a bitmap's bits take, and moves text in and out of fixed fields.
 */
#include "model/GeometryBlocks.h"

#include <algorithm>
#include <cstring>

namespace quillet::model {

std::size_t DeviceBitmap::bitByteCount() const {
    // A negative stored dimension counts as no bits, since the cast would turn it into a huge
    // size.
    if (widthBytes < 0 || height < 0) {
        return 0;
    }
    return static_cast<std::size_t>(widthBytes) * planes * static_cast<std::size_t>(height);
}

std::string FixedTextString(const FixedText128& field) {
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string(field.begin(), end);
}

bool SetFixedText(FixedText128& field, std::string_view text) {
    // At most 127 characters fit, and an embedded NUL is refused because FixedTextString would
    // stop there.
    if (text.size() >= field.size() || text.find('\0') != std::string_view::npos) {
        return false;
    }
    field.fill('\0');
    std::copy(text.begin(), text.end(), field.begin());
    return true;
}

} // namespace quillet::model
