#include "platform/Rasteriser.h"

#include "platform/SpanPainter.h"
#include "platform/SpanUnion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

namespace quillet::platform {

namespace {

// The half-width of an ellipse with semi-axes a, b at the point of the band |dy - 0| ≤ 0.5
// about row offset dy that lies nearest its centre; negative when the band misses it.
double bandHalfWidth(double a, double b, double dy) {
    const double nearest = std::max(0.0, std::fabs(dy) - 0.5);
    if (b <= 0.0) {
        return nearest == 0.0 ? a : -1.0;
    }
    if (nearest > b) {
        return -1.0;
    }
    const double t = nearest / b;
    return a * std::sqrt(std::max(0.0, 1.0 - t * t));
}

// A polygon edge oriented downward (y0 < y1), with the direction the polygon's walk gave it:
// 1 when the walk runs down it, -1 when up (for the winding rule).
struct Edge {
    double x0, y0, x1, y1;
    int direction;
};

// Where an edge meets row y, and the edge's direction.
struct Crossing {
    double x;
    int direction;

    static Crossing of(const Edge& e, int y) {
        return {e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.direction};
    }
};

// Sorts v by less, the few elements of most polygons and rows by insertion without a library
// move per element. Elements that compare equal may end in either order: the fill rules give
// the same pixels whichever comes first.
template <class T, class Less> void sortFew(std::vector<T>& v, Less less) {
    if (v.size() > 16) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    for (std::size_t i = 1; i < v.size(); ++i) {
        const T item = v[i];
        std::size_t j = i;
        for (; j > 0 && less(item, v[j - 1]); --j) {
            v[j] = v[j - 1];
        }
        v[j] = item;
    }
}

// The edge from p to q; none when it is horizontal, as such an edge crosses no row.
std::optional<Edge> downwardEdge(PointF p, PointF q) {
    if (p.y == q.y) {
        return std::nullopt;
    }
    if (p.y > q.y) {
        return Edge{q.x, q.y, p.x, p.y, -1};
    }
    return Edge{p.x, p.y, q.x, q.y, 1};
}

// The pixels [from, to) of a row whose centres lie from crossing xa up to crossing xb, within
// bounds; false when there are none.
bool columnsBetween(const Rect& bounds, double xa, double xb, int& from, int& to) {
    const double a = std::max<double>(bounds.left, std::ceil(xa));
    const double b = std::min<double>(bounds.right, std::ceil(xb));
    if (!(a < b)) {
        return false;
    }
    from = static_cast<int>(a);
    to = static_cast<int>(b);
    return true;
}

// The pixels of row y whose centres lie from crossing xa up to crossing xb, within bounds.
template <class Sink> void spanBetween(Sink& sink, const Rect& bounds, int y, double xa, double xb) {
    int from = 0;
    int to = 0;
    if (columnsBetween(bounds, xa, xb, from, to)) {
        sink.span(y, from, to);
    }
}

// The few spans of one row of a wide line, merged where they overlap or touch before they go
// to a sink that would merge them itself at greater cost.
class RowSpans {
public:
    void add(int x0, int x1) {
        // Kept sorted by their starts, by insertion.
        int i = m_count++;
        for (; i > 0 && m_runs[i - 1].first > x0; --i) {
            m_runs[i] = m_runs[i - 1];
        }
        m_runs[i] = {x0, x1};
    }
    template <class Sink> void send(Sink& sink, int y) {
        for (int i = 0; i < m_count;) {
            int x0 = m_runs[i].first;
            int x1 = m_runs[i].second;
            for (++i; i < m_count && m_runs[i].first <= x1; ++i) {
                x1 = std::max(x1, m_runs[i].second);
            }
            sink.span(y, x0, x1);
        }
        m_count = 0;
    }

private:
    std::pair<int, int> m_runs[6]; // at most three of the band's and one of each disc's
    int m_count = 0;
};

} // namespace

RoundShape RoundShape::inset(int w) const {
    RoundShape s = *this;
    s.box = {box.left + w, box.top + w, box.right - w, box.bottom - w};
    s.corner = {std::max(0, corner.width - 2 * w), std::max(0, corner.height - 2 * w)};
    return s;
}

namespace {

// What RoundShape::row works out for every row of a shape, worked out once for all of them.
class RowGeometry {
public:
    explicit RowGeometry(const RoundShape& shape) : m_box(shape.box) {
        if (m_box.isEmpty()) {
            return;
        }
        const int w = m_box.right - m_box.left;
        const int h = m_box.bottom - m_box.top;
        const int cw = std::min(shape.corner.width, w);
        const int ch = std::min(shape.corner.height, h);
        m_square = cw <= 1 || ch <= 1;
        // Corner ellipses through the centres of the outermost pixels of their corner boxes.
        m_a = (cw - 1) / 2.0;
        m_b = (ch - 1) / 2.0;
        m_topCentre = m_box.top + m_b;
        m_bottomCentre = m_box.bottom - 1 - m_b;
        m_leftCentre = m_box.left + m_a;
        m_rightCentre = m_box.right - 1 - m_a;
    }

    bool row(int y, int& x0, int& x1) const {
        if (m_box.isEmpty() || y < m_box.top || y >= m_box.bottom) {
            return false;
        }
        if (m_square) {
            x0 = m_box.left;
            x1 = m_box.right - 1;
            return true;
        }
        double dy = 0.0;
        if (y < m_topCentre) {
            dy = m_topCentre - y;
        } else if (y > m_bottomCentre) {
            dy = y - m_bottomCentre;
        }
        const double hw = bandHalfWidth(m_a, m_b, dy);
        if (hw < 0.0) {
            return false;
        }
        x0 = static_cast<int>(std::ceil(m_leftCentre - hw - 1e-9));
        x1 = static_cast<int>(std::floor(m_rightCentre + hw + 1e-9));
        if (x0 > x1) { // a sliver thinner than a pixel still shows its middle pixel(s)
            x0 = static_cast<int>(std::floor((m_leftCentre + m_rightCentre) / 2.0));
            x1 = static_cast<int>(std::ceil((m_leftCentre + m_rightCentre) / 2.0));
        }
        return true;
    }

private:
    Rect m_box;
    bool m_square = false; // corners of a pixel or less: every row is the box's width
    double m_a = 0, m_b = 0;
    double m_topCentre = 0, m_bottomCentre = 0, m_leftCentre = 0, m_rightCentre = 0;
};

} // namespace

bool RoundShape::row(int y, int& x0, int& x1) const {
    return RowGeometry(*this).row(y, x0, x1);
}

bool ringRow(const RoundShape& outer, int width, int y, RingRow& row) {
    return ringRow(ShapeRows(outer, y - 1, y + 1), ShapeRows(outer.inset(width), y, y), y, row);
}

namespace {

// Corner ellipses up to this many pixels each way, in boxes within this distance of the origin,
// have their rows worked out in whole numbers (see exactRows).
constexpr int kExactCorner = 513;
constexpr int kExactReach = 1 << 20;

int floorHalf(long long v) {
    return static_cast<int>(v >= 0 ? v / 2 : -((1 - v) / 2));
}

// fn(j, k) for the rows j = 0 .. (H + 1) / 2 - 1 from the nearer edge of a box whose corner
// ellipses are W + 1 by H + 1 pixels: their ends lie k pixels in from the box's sides (see
// ShapeRows::exactRows); the rows after them span the box's full width.
template <class Fn> void forEachCornerInset(long long W, long long H, Fn&& fn) {
    const int counted = static_cast<int>((H + 1) / 2);
    const long long hh = H * H;
    const long long ww = W * W;
    // The test of row j, (d + 2)^2 H^2 <= W^2 (H^2 - n^2) with n = H - 1 - 2j, with both sides
    // kept by their differences, exact in whole numbers: the left grows by (4 d + 4) H^2 when d
    // grows by 2 to d, the right by W^2 (4 n - 4) when n falls by 2 from n.
    long long d = -(W & 1);
    long long left = (d + 2) * (d + 2) * hh;
    long long n = H - 1;
    long long right = ww * (hh - n * n);
    for (int j = 0; j < counted; ++j) {
        while (d + 2 <= W && left <= right) {
            d += 2;
            left += (4 * d + 4) * hh;
        }
        fn(j, static_cast<int>((W - d) / 2));
        right += ww * (4 * n - 4);
        n -= 2;
    }
}

// The round ends of a wide line, discs of width pixels about their centres: the rows of
// RoundShape::ellipse of each disc's box, from the insets of one disc, worked out once for both,
// where that is exact (as in ShapeRows::exactRows), else by RowGeometry.
class EndDiscs {
public:
    EndDiscs(Point a, Point b, int width) : m_width(width), m_boxes{discBox(a, width), discBox(b, width)} {
        m_exact = width >= 2 && width <= kExactCorner;
        for (const Rect& box : m_boxes) {
            for (const int v : {box.left, box.top, box.right, box.bottom}) {
                m_exact = m_exact && v >= -kExactReach && v <= kExactReach;
            }
        }
        if (m_exact) {
            forEachCornerInset(width - 1, width - 1,
                               [&](int j, int k) { m_insets[static_cast<std::size_t>(j)] = k; });
        } else {
            for (int i = 0; i < 2; ++i) {
                m_geometry[i].emplace(RoundShape::ellipse(m_boxes[i]));
            }
        }
    }
    // As RowGeometry::row for disc i.
    bool row(int i, int y, int& x0, int& x1) const {
        const Rect& box = m_boxes[i];
        if (!m_exact) {
            return m_geometry[i]->row(y, x0, x1);
        }
        if (y < box.top || y >= box.bottom) {
            return false;
        }
        const int j = std::min(y - box.top, box.bottom - 1 - y);
        const int k = j < m_width / 2 ? m_insets[static_cast<std::size_t>(j)] : 0;
        x0 = box.left + k;
        x1 = box.right - 1 - k;
        if (x0 > x1) { // as RowGeometry: a sliver's middle pixel(s)
            x0 = floorHalf(static_cast<long long>(box.left) + box.right - 1);
            x1 = floorHalf(static_cast<long long>(box.left) + box.right);
        }
        return true;
    }

private:
    static Rect discBox(Point c, int width) {
        const int r = width / 2;
        return {c.x - r, c.y - r, c.x - r + width, c.y - r + width};
    }

    int m_width;
    Rect m_boxes[2];
    std::optional<RowGeometry> m_geometry[2]; // only where the insets are not exact
    bool m_exact = false;
    std::array<int, kExactCorner / 2 + 2> m_insets;
};

} // namespace

// RowGeometry's rows without a square root: row j from the nearer of the box's top and bottom
// edges lies n = max(0, H - 1 - 2j) half pixels beyond its corner ellipse's centre row, with
// W = corner width - 1 and H = corner height - 1, and its ends lie k pixels in from the box's
// sides for the smallest k with d = W - 2k at most W sqrt(H^2 - n^2) / H, that is d <= 0 or
// d^2 H^2 <= W^2 (H^2 - n^2). RowGeometry decides the same with a tolerance of 1e-9: where
// that inequality holds, its rounding errors (below 1e-10 at these sizes and coordinates) stay
// within the tolerance, and where it fails the whole numbers differ by at least 1, so d exceeds
// the width by at least 1 / (2 W H^2) > 3.7e-9 for W, H <= 512, beyond tolerance and errors.
// d grows as n shrinks, so one pass from the edge row inward finds every row's.
bool ShapeRows::exactRows(int first, int last) {
    const Rect& box = m_shape.box;
    if (box.isEmpty()) {
        return false;
    }
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    const int cw = std::min(m_shape.corner.width, w);
    const int ch = std::min(m_shape.corner.height, h);
    if (cw <= 1 || ch <= 1 || cw > kExactCorner || ch > kExactCorner) {
        return false;
    }
    for (const int v : {box.left, box.top, box.right, box.bottom}) {
        if (v < -kExactReach || v > kExactReach) {
            return false;
        }
    }
    const long long W = cw - 1;
    const long long H = ch - 1;
    const auto setKept = [&](int y, int k) { // y within first..last
        Row& r = m_rows[static_cast<std::size_t>(y - first)];
        r = {box.left + k, box.right - 1 - k};
        if (r.x0 > r.x1) { // a sliver thinner than a pixel still shows its middle pixel(s)
            r = {floorHalf(static_cast<long long>(box.left) + box.right - 1),
                 floorHalf(static_cast<long long>(box.left) + box.right)};
        }
    };
    const auto set = [&](int y, int k) {
        if (y >= first && y <= last) {
            setKept(y, k);
        }
    };
    // Rows beyond the box hold no pixel; rows between the corner ellipses' centre rows (n = 0)
    // are the box's full width.
    for (int y = first; y <= last && y < box.top; ++y) {
        m_rows[static_cast<std::size_t>(y - first)] = {0, -1};
    }
    for (int y = std::max(first, box.bottom); y <= last; ++y) {
        m_rows[static_cast<std::size_t>(y - first)] = {0, -1};
    }
    const int counted = static_cast<int>((H + 1) / 2); // rows from each edge with n > 0
    for (int y = std::max(first, box.top + counted); y <= std::min(last, box.bottom - 1 - counted); ++y) {
        m_rows[static_cast<std::size_t>(y - first)] = {box.left, box.right - 1};
    }
    if (first <= box.top && last >= box.bottom - 1) {
        // Every row of the box is kept: no row to pass over.
        forEachCornerInset(W, H, [&](int j, int k) {
            setKept(box.top + j, k);
            if (box.bottom - 1 - j != box.top + j) {
                setKept(box.bottom - 1 - j, k);
            }
        });
        return true;
    }
    forEachCornerInset(W, H, [&](int j, int k) {
        set(box.top + j, k);
        if (box.bottom - 1 - j != box.top + j) {
            set(box.bottom - 1 - j, k);
        }
    });
    return true;
}

ShapeRows::ShapeRows(const RoundShape& shape, int first, int last) : m_shape(shape), m_first(first) {
    if (first > last) {
        return;
    }
    m_count = static_cast<std::size_t>(static_cast<long long>(last) - first + 1);
    if (m_count > kKeptInPlace) {
        m_heap.resize(m_count);
        m_rows = m_heap.data();
    }
    if (exactRows(first, last)) {
        return;
    }
    // Row y and row top + bottom - 1 - y lie at the same distance from the middle.
    const long long mirrorSum = static_cast<long long>(shape.box.top) + shape.box.bottom - 1;
    const RowGeometry geometry(shape);
    for (int y = first; y <= last; ++y) {
        Row& r = m_rows[static_cast<std::size_t>(y - first)];
        const long long mirror = mirrorSum - y;
        if (mirror >= first && mirror < y) {
            r = m_rows[static_cast<std::size_t>(mirror - first)];
        } else if (!geometry.row(y, r.x0, r.x1)) {
            r = {0, -1};
        }
    }
}

Sector::Sector(double cx, double cy, Point start, Point end)
    : m_cx(cx), m_cy(cy), m_sx(start.x - cx), m_sy(cy - start.y), m_ex(end.x - cx), m_ey(cy - end.y) {
    if (m_sx == 0.0 && m_sy == 0.0) {
        m_sx = 1.0;
    }
    if (m_ex == 0.0 && m_ey == 0.0) {
        m_ex = 1.0;
    }
    const double cross = m_sx * m_ey - m_sy * m_ex;
    const double dot = m_sx * m_ex + m_sy * m_ey;
    m_full = cross == 0.0 && dot > 0.0;
    m_wide = cross < 0.0 || (cross == 0.0 && dot < 0.0);
}

bool Sector::contains(double x, double y) const {
    if (m_full) {
        return true;
    }
    const double px = x - m_cx;
    const double py = m_cy - y;
    return m_wide ? (afterStart(px, py) || beforeEnd(px, py)) : (afterStart(px, py) && beforeEnd(px, py));
}

Sector::RowCut Sector::cut(int y, int x0, int x1) const {
    // Each radial's line crosses the row where its test is zero; the search starts there, worked
    // out only for a row whose ends the radial parts. A radial along the row gives the same
    // answer all along it and needs no place to start.
    const double py = m_cy - y;
    const auto after = [&](int x) { return afterStart(x - m_cx, py); };
    const auto before = [&](int x) { return beforeEnd(x - m_cx, py); };
    const double none = std::numeric_limits<double>::quiet_NaN();
    return {monotoneRunNearBy(
                x0, x1, [&] { return m_sy != 0.0 ? m_cx + m_sx * py / m_sy : none; }, after),
            monotoneRunNearBy(
                x0, x1, [&] { return m_ey != 0.0 ? m_cx + py * m_ex / m_ey : none; }, before)};
}

Point pointOnEllipse(const Rect& box, Point p) {
    const double a = std::max(0.0, (box.right - box.left - 1) / 2.0);
    const double b = std::max(0.0, (box.bottom - box.top - 1) / 2.0);
    const double cx = box.left + a;
    const double cy = box.top + b;
    double dx = p.x - cx;
    double dy = p.y - cy;
    if (dx == 0.0 && dy == 0.0) {
        dx = 1.0;
    }
    const double sx = a > 0.0 ? dx / a : (dx == 0.0 ? 0.0 : 1e30);
    const double sy = b > 0.0 ? dy / b : (dy == 0.0 ? 0.0 : 1e30);
    const double n = std::sqrt(sx * sx + sy * sy);
    const double t = n > 0.0 ? 1.0 / n : 0.0;
    return {static_cast<int>(std::lround(cx + dx * t)), static_cast<int>(std::lround(cy + dy * t))};
}

namespace {

// A crossing of a polygon edge whose ends are whole points, as the pixel column where the pixels
// right of it begin: the ceiling of where the edge meets the row (see WholeEdge).
struct WholeCrossing {
    int x; // within 2^22 of the origin (see WholeEdge)
    int direction;
};

// The column where the pixels at or right of a crossing begin.
double firstColumn(const Crossing& c) {
    return std::ceil(c.x);
}
int firstColumn(const WholeCrossing& c) {
    return c.x;
}

// The pixels of row y from crossing a up to crossing b, within bounds (see spanBetween).
template <class Sink>
void spanFrom(Sink& sink, const Rect& bounds, int y, const Crossing& a, const Crossing& b) {
    spanBetween(sink, bounds, y, a.x, b.x);
}
template <class Sink>
void spanFrom(Sink& sink, const Rect& bounds, int y, const WholeCrossing& a, const WholeCrossing& b) {
    const long long from = std::max<long long>(bounds.left, a.x);
    const long long to = std::min<long long>(bounds.right, b.x);
    if (from < to) {
        sink.span(y, static_cast<int>(from), static_cast<int>(to));
    }
}

constexpr std::size_t kSortedCrossings = 64;

// The spans of row y from its crossings by the fill rule. columns: zeros, for rows with many.
template <class C, class Sink>
void crossingSpans(std::vector<C>& crossings, FillMode mode, const Rect& bounds, int y,
                   std::vector<int>& columns, Sink& sink) {
    if (crossings.size() > kSortedCrossings) {
        // Many crossings: counted per pixel column instead of sorted, so a row costs its
        // crossings and its width, not crossings × log crossings.
        const int width = bounds.right - bounds.left;
        columns.resize(static_cast<std::size_t>(width) + 1);
        int first = width;
        int last = -1;
        for (const C& c : crossings) {
            const auto edge = firstColumn(c);
            if (edge >= bounds.right) {
                continue; // right of every pixel that is drawn
            }
            const int column = edge <= bounds.left ? 0 : static_cast<int>(edge) - bounds.left;
            columns[static_cast<std::size_t>(column)] += mode == FillMode::Winding ? c.direction : 1;
            first = std::min(first, column);
            last = std::max(last, column);
        }
        // A pixel is in when the crossings at or left of it wind round it (an odd number of
        // them for the alternate rule), as the sorted walk below decides.
        int count = 0;
        int runStart = -1;
        for (int column = first; column <= last; ++column) {
            count += columns[static_cast<std::size_t>(column)];
            columns[static_cast<std::size_t>(column)] = 0;
            const bool in = mode == FillMode::Winding ? count != 0 : (count & 1) != 0;
            if (in && runStart < 0) {
                runStart = column;
            } else if (!in && runStart >= 0) {
                sink.span(y, bounds.left + runStart, bounds.left + column);
                runStart = -1;
            }
        }
        if (runStart >= 0) {
            sink.span(y, bounds.left + runStart, bounds.right);
        }
        return;
    }
    sortFew(crossings, [](const C& l, const C& r) { return l.x < r.x; });
    if (mode == FillMode::Winding) {
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            if (winding != 0) {
                spanFrom(sink, bounds, y, crossings[i], crossings[i + 1]);
            }
        }
    } else {
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            spanFrom(sink, bounds, y, crossings[i], crossings[i + 1]);
        }
    }
}

// Polygon points within this distance of the origin, whole numbers as the raster Dc's are, have
// their crossings worked out in whole numbers (see WholeEdge).
constexpr double kWholeReach = 1 << 20;

// An edge between whole points, stepped from row to row in whole numbers. Where it meets row y
// is x0 + N / D with N = (y - y0) (x1 - x0) and D = y1 - y0 > 0; its crossing is the ceiling
// of that, x0 + q + (r > 0) for N = q D + r, 0 <= r < D, and a row further on adds x1 - x0 to N.
// Crossing::of gives x0 + N / D in floating point, and the ceiling of that is the same: with
// every coordinate within 2^20, N (below 2^42) is exact, and where N / D is no whole number it
// lies at least 1 / D >= 2^-21 from one, while the two roundings (of the quotient and of the sum,
// both below 2^22) move it by at most 2^-31 each, so neither reaches a whole number.
struct WholeEdge {
    long long y1;
    int direction;
    long long x0;
    long long d;
    long long q, r;         // N = q d + r at the current row
    long long stepQ, stepR; // x1 - x0 = stepQ d + stepR, 0 <= stepR < d

    static long long floorDiv(long long n, long long d, long long& remainder) {
        long long q = n / d;
        remainder = n - q * d;
        if (remainder < 0) {
            --q;
            remainder += d;
        }
        return q;
    }
    // The edge as it meets row y.
    static WholeEdge at(const Edge& e, int y) {
        WholeEdge w{static_cast<long long>(e.y1),
                    e.direction,
                    static_cast<long long>(e.x0),
                    static_cast<long long>(e.y1) - static_cast<long long>(e.y0),
                    0,
                    0,
                    0,
                    0};
        const long long dx = static_cast<long long>(e.x1) - w.x0;
        w.q = floorDiv((y - static_cast<long long>(e.y0)) * dx, w.d, w.r);
        w.stepQ = floorDiv(dx, w.d, w.stepR);
        return w;
    }
    WholeCrossing crossing() const { return {static_cast<int>(x0 + q + (r > 0 ? 1 : 0)), direction}; }
    void nextRow() {
        q += stepQ;
        r += stepR;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

bool whole(const Edge& e) {
    for (const double v : {e.x0, e.y0, e.x1, e.y1}) {
        if (!(v >= -kWholeReach && v <= kWholeReach) || v != std::floor(v)) {
            return false;
        }
    }
    return true;
}

// fillPolygons into a sink of a known type, so its calls are direct.
template <class Sink>
void polygonRows(std::span<const PointF> points, std::span<const int> counts, FillMode mode,
                 const Rect& bounds, Sink& sink) {
    // The working lists are kept from call to call on each thread, so a drawing of many small
    // polygons does not allocate them for every one.
    struct Scratch {
        std::vector<Edge> edges;
        std::vector<const Edge*> active;
        std::vector<WholeEdge> activeWhole;
        std::vector<Crossing> crossings;
        std::vector<WholeCrossing> wholeCrossings;
        std::vector<int> columns;
    };
    thread_local Scratch scratch;
    std::vector<Edge>& edges = scratch.edges;
    edges.clear();
    std::size_t at = 0;
    bool wholeEdges = true;
    for (const int count : counts) {
        if (count < 0 || static_cast<std::size_t>(count) > points.size() - at) {
            break;
        }
        const auto n = static_cast<std::size_t>(count);
        for (std::size_t i = 0; i < n; ++i) {
            const auto edge = downwardEdge(points[at + i], points[at + (i + 1) % n]);
            // An edge that ends above the drawn rows or starts below them is left out.
            if (edge && edge->y1 > bounds.top && edge->y0 < bounds.bottom) {
                edges.push_back(*edge);
                wholeEdges = wholeEdges && whole(*edge);
            }
        }
        at += n;
    }
    if (edges.empty() || bounds.isEmpty()) {
        return;
    }
    sortFew(edges, [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    double maxY = edges.front().y1;
    for (const Edge& e : edges) {
        maxY = std::max(maxY, e.y1);
    }
    const int yFirst = static_cast<int>(std::max<double>(bounds.top, std::ceil(edges.front().y0)));
    const int yEnd = static_cast<int>(std::min<double>(bounds.bottom, std::ceil(maxY)));

    std::vector<int>& columns = scratch.columns; // crossings counted per pixel column, for rows with many
    std::size_t next = 0;
    if (wholeEdges) {
        // Each edge's crossings stepped from row to row, without a division a row.
        std::vector<WholeEdge>& active = scratch.activeWhole;
        active.clear();
        std::vector<WholeCrossing>& crossings = scratch.wholeCrossings;
        // The first row where an active edge ends: before it there is none to take out.
        long long nextEnd = std::numeric_limits<long long>::max();
        for (int y = yFirst; y < yEnd; ++y) {
            while (next < edges.size() && edges[next].y0 <= y) {
                active.push_back(WholeEdge::at(edges[next], y));
                nextEnd = std::min(nextEnd, active.back().y1);
                ++next;
            }
            if (y >= nextEnd) {
                std::erase_if(active, [y](const WholeEdge& e) { return e.y1 <= y; });
                nextEnd = std::numeric_limits<long long>::max();
                for (const WholeEdge& e : active) {
                    nextEnd = std::min(nextEnd, e.y1);
                }
            }
            if (active.size() == 2) {
                // The usual row: two crossings, in the order the sort leaves them, painted as the
                // fill rules paint a pair.
                WholeCrossing a = active[0].crossing();
                WholeCrossing b = active[1].crossing();
                active[0].nextRow();
                active[1].nextRow();
                if (b.x < a.x) {
                    std::swap(a, b);
                }
                if (mode != FillMode::Winding || a.direction != 0) {
                    spanFrom(sink, bounds, y, a, b);
                }
                continue;
            }
            crossings.clear();
            for (WholeEdge& e : active) {
                crossings.push_back(e.crossing());
                e.nextRow();
            }
            crossingSpans(crossings, mode, bounds, y, columns, sink);
        }
        return;
    }
    std::vector<const Edge*>& active = scratch.active;
    active.clear();
    std::vector<Crossing>& crossings = scratch.crossings;
    for (int y = yFirst; y < yEnd; ++y) {
        while (next < edges.size() && edges[next].y0 <= y) {
            active.push_back(&edges[next]);
            ++next;
        }
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        crossings.clear();
        for (const Edge* e : active) {
            if (e->y0 <= y) {
                crossings.push_back(Crossing::of(*e, y));
            }
        }
        crossingSpans(crossings, mode, bounds, y, columns, sink);
    }
}

} // namespace

void fillPolygons(std::span<const PointF> points, std::span<const int> counts, FillMode mode,
                  const Rect& bounds, SpanSink& sink) {
    polygonRows(points, counts, mode, bounds, sink);
}

void fillPolygons(std::span<const PointF> points, std::span<const int> counts, FillMode mode,
                  const Rect& bounds, SpanPainter& painter, const Paint& paint) {
    if (painter.takesPlain(paint)) {
        struct Plain {
            SpanPainter& painter;
            std::uint32_t pixel;
            void span(int y, int x0, int x1) const { painter.fillPlain(y, x0, x1, pixel); }
        } plain{painter, SpanPainter::plainPixel(paint)};
        polygonRows(points, counts, mode, bounds, plain);
        return;
    }
    if (const std::optional<SpanPainter::HatchCells> hatch = painter.hatchCells(paint)) {
        struct Hatched {
            SpanPainter& painter;
            const SpanPainter::HatchCells& hatch;
            void span(int y, int x0, int x1) const { painter.fillHatch(y, x0, x1, hatch); }
        } hatched{painter, *hatch};
        polygonRows(points, counts, mode, bounds, hatched);
        return;
    }
    struct Direct {
        SpanPainter& painter;
        const Paint& paint;
        void span(int y, int x0, int x1) const { painter.fill(y, x0, x1, paint); }
    } direct{painter, paint};
    polygonRows(points, counts, mode, bounds, direct);
}

namespace {

// The band of a wide line, half its width either side of the centre line from a to b, with the
// rows each of its edges crosses: those at or below its top and above its bottom.
class WideBand {
public:
    WideBand(Point a, Point b, int width) {
        const double half = width / 2.0;
        const double dx = static_cast<double>(b.x) - a.x;
        const double dy = static_cast<double>(b.y) - a.y;
        const double length = std::hypot(dx, dy);
        if (!(length > 0.0)) {
            return;
        }
        const double nx = -dy / length * half;
        const double ny = dx / length * half;
        const PointF quad[] = {
            {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        m_top = m_bottom = quad[0].y;
        for (int i = 0; i < 4; ++i) {
            m_top = std::min(m_top, quad[i].y);
            m_bottom = std::max(m_bottom, quad[i].y);
            if (const auto edge = downwardEdge(quad[i], quad[(i + 1) % 4])) {
                m_edgeFrom[m_edgeCount] = static_cast<long long>(std::ceil(edge->y0));
                m_edgeTo[m_edgeCount] = static_cast<long long>(std::ceil(edge->y1));
                m_edges[m_edgeCount++] = *edge;
            }
        }
    }
    bool empty() const { return m_edgeCount == 0; }
    // The rows [firstRow, endRow) it may cross; only when it is not empty.
    int firstRow() const { return static_cast<int>(std::ceil(m_top)); }
    int endRow() const { return static_cast<int>(std::ceil(m_bottom)); }
    // fn(x0, x1) for its spans [x0, x1) of row y within bounds, left to right, by the polygon rule:
    // pixel centres between the crossings, the winding rule over the crossings in order.
    template <class Fn> void row(int y, const Rect& bounds, Fn&& fn) const {
        // The crossings' places and directions apart: read back straight after they are written,
        // a place and a direction written together as one would be read back by halves, which
        // some processors cannot take from a write still on its way.
        double xs[4];
        int directions[4];
        int n = 0;
        for (int i = 0; i < m_edgeCount; ++i) {
            if (y >= m_edgeFrom[i] && y < m_edgeTo[i]) {
                xs[n] = Crossing::of(m_edges[i], y).x;
                directions[n++] = m_edges[i].direction;
            }
        }
        int x0 = 0;
        int x1 = 0;
        if (n == 2) {
            // The usual row: one crossing either side, the left one's direction winding round
            // the pixels between them.
            const int left = xs[1] < xs[0] ? 1 : 0;
            if (directions[left] != 0 && columnsBetween(bounds, xs[left], xs[1 - left], x0, x1)) {
                fn(x0, x1);
            }
            return;
        }
        // At most four crossings: sorted by insertion, in the order std::sort leaves so few (it
        // sorts them by insertion too).
        for (int i = 1; i < n; ++i) {
            for (int j = i; j > 0 && xs[j] < xs[j - 1]; --j) {
                std::swap(xs[j], xs[j - 1]);
                std::swap(directions[j], directions[j - 1]);
            }
        }
        int winding = 0;
        for (int i = 0; i + 1 < n; ++i) {
            winding += directions[i];
            if (winding != 0 && columnsBetween(bounds, xs[i], xs[i + 1], x0, x1)) {
                fn(x0, x1);
            }
        }
    }

    // fn(y, x0, x1) for the spans of every row of [from, to), as row gives them. Between the rows
    // where an edge begins or ends the same edges cross every row, so they are found once for
    // the rows between, and the usual two worked out for each row with nothing else.
    template <class Fn> void rows(int from, int to, const Rect& bounds, Fn&& fn) const {
        long long cuts[10];
        int count = 0;
        cuts[count++] = from;
        cuts[count++] = to;
        for (int i = 0; i < m_edgeCount; ++i) {
            for (const long long c : {m_edgeFrom[i], m_edgeTo[i]}) {
                if (c > from && c < to) {
                    cuts[count++] = c;
                }
            }
        }
        for (int i = 1; i < count; ++i) { // by insertion: ten at most
            for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) {
                std::swap(cuts[j], cuts[j - 1]);
            }
        }
        for (int k = 0; k + 1 < count; ++k) {
            const int start = static_cast<int>(cuts[k]);
            const int end = static_cast<int>(cuts[k + 1]);
            if (start >= end) {
                continue;
            }
            int active[4];
            int n = 0;
            for (int i = 0; i < m_edgeCount; ++i) {
                if (start >= m_edgeFrom[i] && start < m_edgeTo[i]) {
                    active[n++] = i;
                }
            }
            if (n != 2) {
                for (int y = start; y < end; ++y) {
                    row(y, bounds, [&](int x0, int x1) { fn(y, x0, x1); });
                }
                continue;
            }
            const Edge& e0 = m_edges[active[0]];
            const Edge& e1 = m_edges[active[1]];
            for (int y = start; y < end; ++y) {
                // As row: the crossings in the edges' order, the left one's direction winding.
                const double xs0 = Crossing::of(e0, y).x;
                const double xs1 = Crossing::of(e1, y).x;
                const bool swapped = xs1 < xs0;
                int x0 = 0;
                int x1 = 0;
                if ((swapped ? e1 : e0).direction != 0 &&
                    columnsBetween(bounds, swapped ? xs1 : xs0, swapped ? xs0 : xs1, x0, x1)) {
                    fn(y, x0, x1);
                }
            }
        }
    }

private:
    Edge m_edges[4];
    long long m_edgeFrom[4];
    long long m_edgeTo[4];
    int m_edgeCount = 0;
    double m_top = 0.0;
    double m_bottom = 0.0;
};

// fillWideLine into a sink of a known type, so its calls are direct.
template <class Sink> void wideLineRows(Point a, Point b, int width, const Rect& bounds, Sink& sink) {
    if (bounds.isEmpty()) {
        return;
    }
    const WideBand band(a, b, width);
    const int r = width / 2;
    const EndDiscs discs(a, b, width);
    int yFrom = std::min(a.y, b.y) - r;
    int yTo = std::max(a.y, b.y) - r + width;
    if (!band.empty()) {
        yFrom = std::min(yFrom, band.firstRow());
        yTo = std::max(yTo, band.endRow());
    }
    yFrom = std::max(yFrom, bounds.top);
    yTo = std::min(yTo, bounds.bottom);

    for (int y = sink.nextOpenRow(yFrom); y < yTo; y = sink.nextOpenRow(y + 1)) {
        RowSpans spans;
        band.row(y, bounds, [&](int x0, int x1) { spans.add(x0, x1); });
        int x0 = 0;
        int x1 = 0;
        for (int i = 0; i < 2; ++i) {
            if (discs.row(i, y, x0, x1)) {
                x0 = std::max(x0, bounds.left);
                x1 = std::min(x1 + 1, bounds.right);
                if (x0 < x1) {
                    spans.add(x0, x1);
                }
            }
        }
        spans.send(sink, y);
    }
}

} // namespace

void fillWideLine(Point a, Point b, int width, const Rect& bounds, SpanSink& sink) {
    wideLineRows(a, b, width, bounds, sink);
}

void fillWideLine(Point a, Point b, int width, const Rect& bounds, SpanUnion& sink) {
    wideLineRows(a, b, width, bounds, sink);
}

void fillWideBand(Point a, Point b, int width, const Rect& bounds, SpanPainter& painter, const Paint& paint) {
    const WideBand band(a, b, width);
    if (band.empty() || bounds.isEmpty()) {
        return;
    }
    const int yTo = std::min(band.endRow(), bounds.bottom);
    const int yFrom = std::max(band.firstRow(), bounds.top);
    if (painter.takesPlain(paint)) {
        const std::uint32_t pixel = SpanPainter::plainPixel(paint);
        band.rows(yFrom, yTo, bounds, [&](int y, int x0, int x1) { painter.fillPlain(y, x0, x1, pixel); });
        return;
    }
    band.rows(yFrom, yTo, bounds, [&](int y, int x0, int x1) { painter.fill(y, x0, x1, paint); });
}

namespace {

// The insets EndDiscs works out for a disc of each width up to the widest painted straight to
// the surface, worked out once: the same whole numbers, with no pass a disc.
constexpr int kTabledDisc = 16;
struct DiscInsets {
    std::array<std::array<int, kTabledDisc / 2 + 1>, kTabledDisc + 1> k{};
    DiscInsets() {
        for (int width = 2; width <= kTabledDisc; ++width) {
            forEachCornerInset(width - 1, width - 1, [&](int j, int inset) {
                k[static_cast<std::size_t>(width)][static_cast<std::size_t>(j)] = inset;
            });
        }
    }
};

} // namespace

void fillEndDisc(Point c, int width, const Rect& bounds, SpanPainter& painter, const Paint& paint) {
    const int top = c.y - width / 2;
    const bool plain = painter.takesPlain(paint);
    const std::uint32_t pixel = SpanPainter::plainPixel(paint);
    const int yTo = std::min(top + width, bounds.bottom);
    const auto paintRow = [&](int y, int x0, int x1) {
        if (plain) {
            painter.fillPlain(y, std::max(x0, bounds.left), std::min(x1 + 1, bounds.right), pixel);
        } else {
            painter.fill(y, std::max(x0, bounds.left), std::min(x1 + 1, bounds.right), paint);
        }
    };
    const int r = width / 2;
    const Rect box{c.x - r, c.y - r, c.x - r + width, c.y - r + width};
    if (width >= 2 && width <= kTabledDisc && box.left >= -kExactReach && box.top >= -kExactReach &&
        box.right <= kExactReach && box.bottom <= kExactReach) {
        // As EndDiscs::row where its insets are exact, from the table.
        static const DiscInsets table;
        const auto& insets = table.k[static_cast<std::size_t>(width)];
        for (int y = std::max(top, bounds.top); y < yTo; ++y) {
            const int j = std::min(y - box.top, box.bottom - 1 - y);
            const int k = j < width / 2 ? insets[static_cast<std::size_t>(j)] : 0;
            int x0 = box.left + k;
            int x1 = box.right - 1 - k;
            if (x0 > x1) {
                x0 = floorHalf(static_cast<long long>(box.left) + box.right - 1);
                x1 = floorHalf(static_cast<long long>(box.left) + box.right);
            }
            paintRow(y, x0, x1);
        }
        return;
    }
    const EndDiscs disc(c, c, width);
    for (int y = std::max(top, bounds.top); y < yTo; ++y) {
        int x0 = 0;
        int x1 = 0;
        if (disc.row(0, y, x0, x1)) {
            paintRow(y, x0, x1);
        }
    }
}

PixelMask::PixelMask(const Rect& bounds) : m_bounds(bounds) {
    if (m_bounds.isEmpty()) {
        m_bounds = {};
        return;
    }
    m_width = m_bounds.right - m_bounds.left;
    m_bits.assign(
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bounds.bottom - m_bounds.top), 0);
}

void PixelMask::span(int y, int x0, int x1) {
    if (!clipSpan(m_bounds, y, x0, x1)) {
        return;
    }
    std::uint8_t* row =
        m_bits.data() + static_cast<std::size_t>(y - m_bounds.top) * static_cast<std::size_t>(m_width);
    std::fill(row + (x0 - m_bounds.left), row + (x1 - m_bounds.left), std::uint8_t{1});
}

bool PixelMask::test(int x, int y) const {
    if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom) {
        return false;
    }
    return m_bits[static_cast<std::size_t>(y - m_bounds.top) * static_cast<std::size_t>(m_width) +
                  static_cast<std::size_t>(x - m_bounds.left)] != 0;
}

} // namespace quillet::platform
