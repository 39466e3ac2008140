#pragma once
// How text justification spreads its extra pixels over a string, shared by the Dcs that draw
// text and those that only measure it.

#include <cstdlib>
#include <string_view>
#include <vector>

namespace quillet::platform {

// Extra device pixels after each character for the justification in effect: breakExtra spread
// over the first breakCount spaces, the remainder one pixel each to the first of them.
inline std::vector<int> justificationExtras(std::string_view text, int breakExtra, int breakCount) {
    std::vector<int> extras(text.size(), 0);
    if (breakCount <= 0 || breakExtra == 0) {
        return extras;
    }
    const int each = breakExtra / breakCount;
    const int remainder = breakExtra % breakCount;
    int seen = 0;
    for (std::size_t i = 0; i < text.size() && seen < breakCount; ++i) {
        if (text[i] == ' ') {
            extras[i] = each + (seen < std::abs(remainder) ? (remainder < 0 ? -1 : 1) : 0);
            ++seen;
        }
    }
    return extras;
}

} // namespace quillet::platform
