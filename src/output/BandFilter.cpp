/*
 * Turns a band's device rows into a rectangle in logical units that spans the whole 16-bit range
 * sideways.
 */
#include "output/BandFilter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillet::output {

std::optional<model::Rect> BandFilter(const render::ViewMapping& m, const platform::Rect& band, int height) {
    // A resolution of zero or less also gives no filter, which keeps the division below from
    // dividing by zero.
    if ((band.top <= 0 && band.bottom >= height) || m.outputPixelsPerInchY <= 0) {
        return std::nullopt;
    }
    constexpr int kLow = std::numeric_limits<std::int16_t>::min();
    constexpr int kHigh = std::numeric_limits<std::int16_t>::max();
    const auto logical = [&](int y) {
        const long long units = static_cast<long long>(y) * render::kUnitsPerInch / m.outputPixelsPerInchY;
        // Clamped because a bare narrowing to 16 bits could wrap a far row to the opposite side.
        return static_cast<std::int16_t>(std::clamp<long long>(units, kLow, kHigh));
    };
    const std::int16_t top = band.top <= 0 ? std::int16_t{kLow} : logical(band.top - 5);
    const std::int16_t bottom = band.bottom >= height ? std::int16_t{kHigh} : logical(band.bottom + 5);
    return model::Rect{kLow, top, kHigh, bottom};
}

} // namespace quillet::output
