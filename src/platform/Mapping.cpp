/*
 * Converts points and lengths between logical and device units with one rounded
 * multiply-and-divide. toDevice and toLogical use the same formula for an axis with window and
 * viewport exchanged, while the length functions leave out the origins and drop the sign. The
 * extents come from setMode and the two extent setters, which keep the viewport extent asked for
 * apart from the one in force, because adjustIsotropic overwrites the latter.
 */
#include "platform/Mapping.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quillet::platform {

namespace {

long long mulDivRound64(long long a, long long b, long long c) {
    if (c == 0) {
        return 0;
    }
    // Within the int range both factors are below 2^31, so the product fits in 64 bits.
    constexpr long long kLimit = std::numeric_limits<int>::max();
    a = std::clamp(a, -kLimit, kLimit);
    b = std::clamp(b, -kLimit, kLimit);
    const long long n = a * b;
    const bool negative = (n < 0) != (c < 0);
    const long long an = n < 0 ? -n : n;
    const long long ac = c < 0 ? -c : c;
    // Adding half the divisor to the magnitude before the truncating division rounds halves away
    // from zero, and the sign goes back on afterwards. For -7 × 1 / 2 this is (7 + 1) / 2 = 4, so
    // the result is -4.
    long long q = (an + ac / 2) / ac;
    return negative ? -q : q;
}

int clampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// One axis: (v - from) × to extent / from extent + to origin.
int mapAxis(int v, int fromOrigin, int fromExtent, int toOrigin, int toExtent) {
    if (fromExtent == toExtent) { // the usual case on screen: no division
        // Widened before subtracting, since the difference of two ints may not fit in an int; the
        // clamp brings the result back into range.
        return clampToInt(static_cast<long long>(v) - fromOrigin + toOrigin);
    }
    return clampToInt(mulDivRound64(static_cast<long long>(v) - fromOrigin, toExtent, fromExtent) + toOrigin);
}

} // namespace

int MulDivRound(long long a, long long b, long long c) {
    return clampToInt(mulDivRound64(a, b, c));
}

Mapping::Mapping(Size pixelsPerInch) : m_pixelsPerInch(pixelsPerInch) {
    // A resolution of zero or less becomes 96, so the viewport extents of the fixed modes are
    // never zero and toLogical can divide by them.
    if (m_pixelsPerInch.width <= 0) {
        m_pixelsPerInch.width = 96;
    }
    if (m_pixelsPerInch.height <= 0) {
        m_pixelsPerInch.height = 96;
    }
}

void Mapping::setMode(MapMode mode) {
    const auto fixed = [this](int unitsPerInch) {
        m_windowExtent = {unitsPerInch, unitsPerInch};
        // The negative height turns y upward. In LoMetric at 96 pixels an inch, a logical y of 254
        // gives 254 × -96 / 254 = -96, one inch above the origin.
        m_viewportExtent = {m_pixelsPerInch.width, -m_pixelsPerInch.height};
    };
    switch (mode) {
    case MapMode::Text:
        m_windowExtent = {1, 1};
        m_viewportExtent = {1, 1};
        break;
    case MapMode::LoMetric:
        fixed(254);
        break;
    case MapMode::HiMetric:
        fixed(2540);
        break;
    case MapMode::LoEnglish:
        fixed(100);
        break;
    case MapMode::HiEnglish:
        fixed(1000);
        break;
    case MapMode::Twips:
        fixed(1440);
        break;
    case MapMode::Isotropic:
    case MapMode::Anisotropic:
        break;
    default:
        return; // not a mode: nothing changes
    }
    m_mode = mode;
    // The extent now in force becomes the one asked for. On leaving Isotropic that is the shrunk
    // extent, so the larger request from before is not brought back.
    m_requestedViewportExtent = m_viewportExtent;
    if (m_mode == MapMode::Isotropic) {
        adjustIsotropic();
    }
}

bool Mapping::setWindowExtent(Size extent) {
    if ((m_mode != MapMode::Isotropic && m_mode != MapMode::Anisotropic) || extent.width == 0 ||
        extent.height == 0) {
        return false;
    }
    m_windowExtent = extent;
    // Goes back to the extent asked for before shrinking again. Without this, each change of the
    // window extent would shrink the result of the last one.
    m_viewportExtent = m_requestedViewportExtent;
    if (m_mode == MapMode::Isotropic) {
        adjustIsotropic();
    }
    return true;
}

bool Mapping::setViewportExtent(Size extent) {
    if ((m_mode != MapMode::Isotropic && m_mode != MapMode::Anisotropic) || extent.width == 0 ||
        extent.height == 0) {
        return false;
    }
    m_requestedViewportExtent = extent;
    m_viewportExtent = extent;
    if (m_mode == MapMode::Isotropic) {
        adjustIsotropic();
    }
    return true;
}

void Mapping::adjustIsotropic() {
    // Compare |vx / wx| with |vy / wy| by cross-multiplying, then shrink the larger scale.
    const long long vx = std::llabs(m_viewportExtent.width);
    const long long vy = std::llabs(m_viewportExtent.height);
    const long long wx = std::llabs(m_windowExtent.width);
    const long long wy = std::llabs(m_windowExtent.height);
    // With a 100 × 100 window and a 200 × 100 viewport, 200 × 100 exceeds 100 × 100, so the width
    // shrinks to 100 × 100 / 100 = 100. The minimum of 1 keeps the extent from rounding to zero,
    // and the sign is put back so that a flipped axis stays flipped.
    if (vx * wy > vy * wx) {
        const int shrunk = std::max(1, MulDivRound(vy, wx, wy));
        m_viewportExtent.width = m_viewportExtent.width < 0 ? -shrunk : shrunk;
    } else if (vx * wy < vy * wx) {
        const int shrunk = std::max(1, MulDivRound(vx, wy, wx));
        m_viewportExtent.height = m_viewportExtent.height < 0 ? -shrunk : shrunk;
    }
}

Point Mapping::toDevice(Point logical) const {
    return {mapAxis(logical.x, m_windowOrigin.x, m_windowExtent.width, m_viewportOrigin.x,
                    m_viewportExtent.width),
            mapAxis(logical.y, m_windowOrigin.y, m_windowExtent.height, m_viewportOrigin.y,
                    m_viewportExtent.height)};
}

Point Mapping::toLogical(Point device) const {
    return {
        mapAxis(device.x, m_viewportOrigin.x, m_viewportExtent.width, m_windowOrigin.x, m_windowExtent.width),
        mapAxis(device.y, m_viewportOrigin.y, m_viewportExtent.height, m_windowOrigin.y,
                m_windowExtent.height)};
}

int Mapping::widthToDevice(int logical) const {
    // The absolute value is what makes lengths come out positive on a flipped axis: 1440 twips of
    // height at 96 pixels an inch scale to -96 and are returned as 96 by heightToDevice.
    return clampToInt(std::llabs(mulDivRound64(logical, m_viewportExtent.width, m_windowExtent.width)));
}
int Mapping::heightToDevice(int logical) const {
    return clampToInt(std::llabs(mulDivRound64(logical, m_viewportExtent.height, m_windowExtent.height)));
}
int Mapping::widthToLogical(int device) const {
    return clampToInt(std::llabs(mulDivRound64(device, m_windowExtent.width, m_viewportExtent.width)));
}
int Mapping::heightToLogical(int device) const {
    return clampToInt(std::llabs(mulDivRound64(device, m_windowExtent.height, m_viewportExtent.height)));
}

} // namespace quillet::platform
