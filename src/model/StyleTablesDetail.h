#pragma once
// Helpers shared by the style table sources (StyleTables*.cpp); not part of the model's interface.

#include "model/StyleEntries.h"
#include "model/StyleRealiser.h"
#include "model/StyleRequests.h"

#include <cstddef>
#include <string_view>

namespace quillet::model::detail {

inline bool InUse(const FontEntry& e) {
    return e.inUse();
}
inline bool InUse(const BrushEntry& e) {
    return e.inUse != 0;
}
inline bool InUse(const PenEntry& e) {
    return e.inUse != 0;
}

// The face name as it is compared, stored and realised: up to its first NUL, at most 31 bytes. A
// 32-byte field read from a file without a NUL therefore equals its own first 31 bytes.
inline std::string_view FaceKey(std::string_view name) {
    constexpr std::size_t kMaxLength = sizeof(FaceName) - 1;
    return name.substr(0, name.find('\0')).substr(0, kMaxLength);
}
inline std::string_view FaceKey(const FaceName& face) {
    return FaceKey(std::string_view(face.data(), face.size()));
}

using model::MakeBrushRequest;
using model::MakeFontRequest;
using model::MakePenRequest;

// Destroy a realised object if there is one and clear its handle.
inline void DestroyFont(StyleRealiser& realiser, RealisedHandle& handle) {
    if (handle != 0) {
        realiser.destroyFont(handle);
        handle = 0;
    }
}
inline void DestroyBrush(StyleRealiser& realiser, RealisedHandle& handle) {
    if (handle != 0) {
        realiser.destroyBrush(handle);
        handle = 0;
    }
}
inline void DestroyPen(StyleRealiser& realiser, RealisedHandle& handle) {
    if (handle != 0) {
        realiser.destroyPen(handle);
        handle = 0;
    }
}

} // namespace quillet::model::detail
