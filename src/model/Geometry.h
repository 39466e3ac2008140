#pragma once
// Points and rectangles in LogicalUnits (1/1440 inch, y growing downward), 16-bit as stored.

#include <algorithm>
#include <cstdint>

namespace quillet::model {

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Stored right and bottom edges are inclusive.
struct Rect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// v as a 16-bit word, its upper bits dropped: how stored coordinates and counts wrap when the
// arithmetic on them leaves 16 bits.
constexpr std::int16_t Word(int v) {
    return static_cast<std::int16_t>(v);
}

// The rectangle with corners a and b: left <= right, top <= bottom.
constexpr Rect NormalisedBox(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The smallest rectangle holding both.
constexpr Rect Enclosing(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The middle of the rectangle, each half-width truncated towards zero.
constexpr Point Centre(const Rect& r) {
    return {Word(r.left + (r.right - r.left) / 2), Word(r.top + (r.bottom - r.top) / 2)};
}

// Wrapping 16-bit subtraction, as the stored words behave when shifted by an offset.
constexpr std::int16_t Shifted(std::int16_t v, std::int16_t d) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v) - static_cast<std::uint16_t>(d));
}

constexpr Point Shifted(Point p, std::int16_t dx, std::int16_t dy) {
    return {Shifted(p.x, dx), Shifted(p.y, dy)};
}

constexpr Rect Shifted(Rect r, std::int16_t dx, std::int16_t dy) {
    return {Shifted(r.left, dx), Shifted(r.top, dy), Shifted(r.right, dx), Shifted(r.bottom, dy)};
}

} // namespace quillet::model
