#pragma once
// Distances along the outline of a round shape, for dash patterns: how far a pixel of the
// outline lies from the shape's rightmost middle point, counterclockwise as seen on the device
// (up the right edge first). Lengths are counted as a one-pixel line counts its steps (the larger
// of the horizontal and vertical extent of each piece where the outline runs mostly one way), so
// a dash of n steps is n pixels long on a curve as on a straight line. A distance depends on the
// shape and the pixel alone, never on which part of the shape is being drawn.

#include "platform/Rasteriser.h"

namespace quillet::platform {

class OutlinePath {
public:
    explicit OutlinePath(const RoundShape& shape);
    // The distance of the outline point nearest p, in [0, length()).
    double at(Point p) const { return wrapped(distance(p, false)); }
    double length() const { return m_length; }
    // The same distance before wrapped() brings it into [0, length()), worked out without
    // trigonometry: within tolerance() of what at(p) wraps, or NaN where it cannot say.
    double estimate(Point p) const { return distance(p, true); }
    double tolerance() const { return m_tolerance; }
    // A distance taken round the outline into [0, length()).
    double wrapped(double d) const {
        if (d >= 0.0 && d < m_length) {
            return d; // as fmod leaves it
        }
        return wrappedRound(d);
    }

private:
    double distance(Point p, bool estimated) const;
    // wrapped for a distance outside [0, length()).
    double wrappedRound(double d) const;
    // Along one corner quarter, from its end on the horizontal axis towards its end on the
    // vertical axis; t is the ellipse parameter in [0, pi/2].
    double quarter(double t) const;
    // The same from the parameter's sine and cosine as the ratios of s and c (both at least 0).
    double quarterOf(double s, double c) const;

    double m_a = 0; // corner semi-axes
    double m_b = 0;
    double m_left = 0; // corner centres
    double m_right = 0;
    double m_top = 0;
    double m_bottom = 0;
    double m_middle = 0;  // the row the distances start from
    double m_quarter = 0; // one corner's length
    double m_turn = 0;    // where the corner turns from mostly vertical to mostly horizontal
    double m_turnSin = 0;
    double m_turnCos = 0;
    double m_length = 0;
    double m_tolerance = 0; // far above the rounding errors of both ways of working out a corner
};

} // namespace quillet::platform
