/*
 * Pure functions for one scroll axis, which the caller applies horizontally or vertically.
 */
#include "view/ScrollArithmetic.h"

namespace quillet::view {

int Thumb(int origin, int span) {
    // Origin 3000 of span 12000 gives 25.
    return span == 0 ? 0 : origin * 100 / span;
}

std::optional<int> ScrollDelta(ScrollCode code, int extent, int span, int newPosition, int currentThumb) {
    switch (code) {
    case ScrollCode::LineUp:
        return -(extent / 16);
    case ScrollCode::LineDown:
        return extent / 16;
    case ScrollCode::PageUp:
        return -extent;
    case ScrollCode::PageDown:
        return extent;
    case ScrollCode::ThumbPosition:
        // The inverse of Thumb: moving from 25 to 50 over a span of 12000 gives 3000.
        return span * (newPosition - currentThumb) / 100;
    case ScrollCode::ThumbTrack:
    case ScrollCode::Top:
    case ScrollCode::Bottom:
    case ScrollCode::EndScroll:
        return std::nullopt;
    }
    return std::nullopt;
}

std::int16_t ClampedOrigin(int origin, int delta, int page, int visible) {
    int next = static_cast<std::int16_t>(origin + delta);
    if (next > page - visible) {
        next = page - visible;
    }
    // Tested last because the upper limit can be negative: page 5000 with 8000 visible gives
    // -3000, which becomes 0.
    if (next < 0) {
        next = 0;
    }
    return static_cast<std::int16_t>(next);
}

} // namespace quillet::view
