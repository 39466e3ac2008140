#pragma once
// The arithmetic of view scrolling: thumb positions as a percentage of the scrollable span, the
// delta of each scroll code, and the clamped origin. 32-bit products, truncating division.

#include <cstdint>
#include <optional>

namespace quillet::view {

enum class ScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    EndScroll
};

// o × 100 / span, 0 when span is 0.
int Thumb(int origin, int span);

// The delta in LogicalUnits of a scroll request on an axis whose visible extent and scrollable
// span are given; nothing for the codes that are ignored (thumb tracking, top, bottom, end).
// newPosition and currentThumb are the scroll bar's positions for ThumbPosition.
std::optional<int> ScrollDelta(ScrollCode code, int extent, int span, int newPosition, int currentThumb);

// origin + delta kept within 0 … page − visible (0 when the page is narrower than the view).
std::int16_t ClampedOrigin(int origin, int delta, int page, int visible);

// Whether the axis has a scroll bar: not when the visible extent exceeds the page.
constexpr bool HasScrollBar(int visible, int page) {
    return visible <= page;
}

} // namespace quillet::view
