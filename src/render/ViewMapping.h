#pragma once
// The mapping between LogicalUnits and the pixels of a view, or of an output device while the
// document is rendered for output. 32-bit products of 16-bit values, truncating division.

#include "model/Geometry.h"

#include <cstdint>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::render {

inline constexpr int kUnitsPerInch = 1440;
inline constexpr int kRulerThickness = 360;

// One direction of a view: its scroll bars, origin and scrolling run along one of the two.
enum class Axis { Horizontal = 0, Vertical = 1 };

struct DevicePoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

// The view state the mapping reads: the document's view fields and the screen resolution.
struct ViewMapping {
    int screenPixelsPerInchX = 96;
    int screenPixelsPerInchY = 96;
    bool rulerShown = false;
    std::int16_t originX = 0;
    std::int16_t originY = 0;
    bool outputMode = false;
    int outputPixelsPerInchX = 0;
    int outputPixelsPerInchY = 0;

    static ViewMapping of(const model::DrawingDocument& document, int screenPpiX, int screenPpiY);

    // The ruler strip's thickness in pixels: 24 at 96 pixels per inch, 0 without rulers.
    int rulerPixelsX() const;
    int rulerPixelsY() const;

    DevicePoint LogicalToDevice(int x, int y) const;
    DevicePoint LogicalToDevice(model::Point p) const { return LogicalToDevice(p.x, p.y); }
    // Results are 16-bit values, as the document stores them.
    model::Point DeviceToLogical(int devX, int devY) const;
};

// The scale of one axis: v × pixelsPerInch / 1440 with v sign-extended from 16 bits.
constexpr int ScaleToDevice(int v, int pixelsPerInch) {
    return static_cast<std::int16_t>(v) * pixelsPerInch / kUnitsPerInch;
}

} // namespace quillet::render
