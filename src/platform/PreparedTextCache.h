#pragma once
// Prepared texts shared by every raster Dc of the run, found by font request and bytes, so that a
// string drawn many times in one font (the same label on many objects, every band of a picture)
// is shaped and drawn once. A string is prepared the second time it is asked for, so a text
// drawn once costs what drawing it costs. Bounded (kMaxEntries, then emptied); safe to use from
// several threads at once.

#include "platform/PreparedText.h"

#include <functional>
#include <memory>
#include <string_view>

namespace quillet::platform {

class PreparedTextCache {
public:
    static constexpr std::size_t kMaxEntries = 4096;

    // The prepared text of bytes in request: the one kept already; else, when makeNow or when
    // asked for before, what make gives (kept for the next call); else null, noting the ask.
    static std::shared_ptr<const PreparedText>
    find(const DeviceFontRequest& request, std::string_view bytes, bool makeNow,
         const std::function<std::shared_ptr<const PreparedText>()>& make);
};

} // namespace quillet::platform
