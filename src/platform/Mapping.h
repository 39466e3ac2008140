#pragma once
// The logical-to-device mapping of a Dc: map mode, window and viewport origins and extents.
//
// device = (logical - windowOrigin) × viewportExtent / windowExtent + viewportOrigin, per axis,
// rounded to the nearest pixel (halves away from zero), 64-bit intermediates.
// - Text: extents 1:1.
// - The fixed modes take their extents from the device resolution: LoMetric 0.1 mm, HiMetric
//   0.01 mm, LoEnglish 0.01 inch, HiEnglish 0.001 inch, Twips 1/1440 inch per unit, y upward.
// - Anisotropic uses the extents as set; Isotropic shrinks the viewport extent on the axis with
//   the larger scale so that a unit is as long on both axes. The viewport extent last asked for
//   is kept and the shrinking is redone from it whenever either extent changes, so the order of
//   the two calls does not matter.
// - Switching to Isotropic or Anisotropic keeps the extents of the previous mode; setting
//   extents in any other mode, or a zero extent, is refused.

#include "platform/DcTypes.h"

namespace quillet::platform {

class Mapping {
public:
    explicit Mapping(Size pixelsPerInch = {96, 96});

    void setMode(MapMode mode);
    bool setWindowExtent(Size extent);
    bool setViewportExtent(Size extent);
    void setWindowOrigin(Point origin) { m_windowOrigin = origin; }
    void setViewportOrigin(Point origin) { m_viewportOrigin = origin; }

    MapMode mode() const { return m_mode; }
    Point windowOrigin() const { return m_windowOrigin; }
    Point viewportOrigin() const { return m_viewportOrigin; }
    Size windowExtent() const { return m_windowExtent; }
    Size viewportExtent() const { return m_viewportExtent; } // as shrunk for Isotropic
    Size pixelsPerInch() const { return m_pixelsPerInch; }

    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    // Lengths without origin or sign: pen widths, font heights, corner sizes.
    int widthToDevice(int logical) const;
    int heightToDevice(int logical) const;
    int widthToLogical(int device) const;
    int heightToLogical(int device) const;
    // True when the mapping flips an axis (the fixed modes, negative extents).
    bool flipsX() const { return (m_windowExtent.width < 0) != (m_viewportExtent.width < 0); }
    bool flipsY() const { return (m_windowExtent.height < 0) != (m_viewportExtent.height < 0); }

    friend bool operator==(const Mapping&, const Mapping&) = default;

private:
    void adjustIsotropic();

    MapMode m_mode = MapMode::Text;
    Point m_windowOrigin;
    Point m_viewportOrigin;
    Size m_windowExtent{1, 1};
    Size m_viewportExtent{1, 1};
    Size m_requestedViewportExtent{1, 1};
    Size m_pixelsPerInch;
};

// a × b / c rounded to nearest, halves away from zero; 0 when c is 0. a and b are clamped to the
// int range first and the result to int.
int MulDivRound(long long a, long long b, long long c);

} // namespace quillet::platform
