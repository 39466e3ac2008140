/*
 * Measures how far round a rounded rectangle a pixel lies by cutting the outline into four
 * elliptical corner quarters and four straight edges. The constructor fixes the corner centres and
 * lengths once, and distance() picks the piece from the pixel's position, then adds the lengths of
 * the pieces passed before it. Corners go through quarter() with an angle, or quarterOf() with
 * bare ratios for the estimate. Both split a corner at the same turning point, so they agree up to
 * rounding.
 */
#include "platform/OutlinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quillet::platform {

OutlinePath::OutlinePath(const RoundShape& shape) {
    const Rect& box = shape.box;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const int cw = std::min(shape.corner.width, w);
    const int ch = std::min(shape.corner.height, h);
    if (cw > 1 && ch > 1) { // as RoundShape::row: thinner corners are square
        // Semi-axes run between pixel centres, hence the one taken off: a corner 7 wide and 9 high
        // gives 3 and 4.
        m_a = (cw - 1) / 2.0;
        m_b = (ch - 1) / 2.0;
    }
    m_left = box.left + m_a;
    m_right = box.right - 1 - m_a;
    m_top = box.top + m_b;
    m_bottom = box.bottom - 1 - m_b;
    // With top 0 and bottom 10 this is 4.5, so on the right edge row 4 is at 0.5 and row 5 at
    // length minus 0.5.
    m_middle = (box.top + box.bottom - 1) / 2.0;
    // On (a cos t, b sin t) the vertical and horizontal speeds are equal where tan t = b / a.
    m_turn = std::atan2(m_b, m_a);
    m_turnSin = std::sin(m_turn);
    m_turnCos = std::cos(m_turn);
    // The vertical steps before the turn plus the horizontal ones after it: for 3 and 4, 4 * 0.8 +
    // 3 * 0.6 = 5.
    m_quarter = std::hypot(m_a, m_b);
    m_length = 4 * m_quarter + 2 * std::max(0.0, m_right - m_left) + 2 * std::max(0.0, m_bottom - m_top);
    m_tolerance = 1e-9 * (1.0 + m_a + m_b + m_length);
}

double OutlinePath::quarter(double t) const {
    t = std::clamp(t, 0.0, std::numbers::pi / 2);
    if (t <= m_turn) {
        return m_b * std::sin(t);
    }
    return m_b * m_turnSin + m_a * (m_turnCos - std::cos(t));
}

double OutlinePath::quarterOf(double s, double c) const {
    const double h = std::sqrt(s * s + c * c);
    // Two zero ratios give no direction, and the negated test catches NaN too.
    if (!(h > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // t <= m_turn, as tan t <= m_b / m_a.
    if (s * m_a <= m_b * c) {
        return m_b * (s / h);
    }
    return m_b * m_turnSin + m_a * (m_turnCos - c / h);
}

double OutlinePath::wrappedRound(double d) const {
    // A zero length would make fmod return NaN.
    d = std::fmod(d, m_length > 0 ? m_length : 1.0);
    return d < 0 ? d + m_length : d;
}

double OutlinePath::distance(Point p, bool estimated) const {
    const double x = p.x;
    const double y = p.y;
    const double across = std::max(0.0, m_right - m_left);
    const double down = std::max(0.0, m_bottom - m_top);
    // The ratios that give the parameter of p about a corner centre, y upward.
    const auto ny = [&](double cy) { return m_b > 0 ? (cy - y) / m_b : 0.0; };
    const auto nx = [&](double cx) { return m_a > 0 ? (x - cx) / m_a : 0.0; };
    const auto angle = [&](double cx, double cy) { return std::atan2(ny(cy), nx(cx)); };
    // Each corner's parameter has the ratios' magnitudes as its sine and cosine.
    const auto estimatedQuarter = [&](double cx, double cy) {
        return quarterOf(std::abs(ny(cy)), std::abs(nx(cx)));
    };
    const double upperRight = m_middle - m_top; // up the right edge to the first corner
    double d = 0;
    if (y < m_top && x > m_right) {
        d = upperRight + (estimated ? estimatedQuarter(m_right, m_top) : quarter(angle(m_right, m_top)));
    } else if (y < m_top && x < m_left) {
        // quarter() counts from the corner's end on the horizontal axis, but here the path arrives
        // from the top edge, so the count is taken from the far end.
        d = upperRight + m_quarter + across +
            (m_quarter - (estimated ? estimatedQuarter(m_left, m_top)
                                    : quarter(std::numbers::pi - angle(m_left, m_top))));
    } else if (y < m_top) {
        d = upperRight + m_quarter + (m_right - x);
    } else if (y > m_bottom && x < m_left) {
        d = upperRight + 2 * m_quarter + across + down +
            (estimated ? estimatedQuarter(m_left, m_bottom)
                       : quarter(angle(m_left, m_bottom) + std::numbers::pi));
    } else if (y > m_bottom && x > m_right) {
        d = upperRight + 3 * m_quarter + 2 * across + down +
            (m_quarter -
             (estimated ? estimatedQuarter(m_right, m_bottom) : quarter(-angle(m_right, m_bottom))));
    } else if (y > m_bottom) {
        d = upperRight + 3 * m_quarter + across + down + (x - m_left);
    } else if (x >= (m_left + m_right) / 2) {
        // Below the middle row the path is on its last stretch, so the distance counts back from
        // the full length.
        d = y <= m_middle ? m_middle - y : m_length - (y - m_middle);
    } else {
        d = upperRight + 2 * m_quarter + across + (y - m_top);
    }
    return d;
}

} // namespace quillet::platform
