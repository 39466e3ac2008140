/*
 * Turns drawing calls into SVG text, one element or a few per call, appended to m_body in painting
 * order. Each drawing method maps its logical coordinates to device pixels, builds the element's
 * name and geometry, and for outlined shapes hands that to figure, which adds fill, stroke and
 * clip from the current state. Hatches and clip rectangles are shared definitions: the first use
 * writes one to m_defs under a numbered id, and later uses refer to that id. finish joins both
 * buffers into the document and sets m_result, after which the drawing methods add nothing more.
 */
#include "platform/SvgDc.h"

#include "model/Windows1252.h"
#include "platform/FontRealiser.h"
#include "platform/Image.h"
#include "platform/TextJustification.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontInfo>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace quillet::platform {

namespace {

// A number with at most `decimals` decimals, trailing zeros dropped: formatted by hand, since a
// drawing's export writes millions of them.
std::string Number(double v, int decimals = 2) {
    // The value is held as a scaled integer, so rounding happens once and carries into the whole
    // part by itself: 1.999 with 2 decimals becomes 200 and prints as "2".
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    long long fixed = std::llround(v * static_cast<double>(scale));
    std::string s;
    if (fixed < 0) {
        s += '-';
        fixed = -fixed;
    }
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, fixed / scale);
    s.append(digits, end);
    long long fraction = fixed % scale;
    if (fraction != 0) {
        // width counts the decimals still to be written. For 3.05 the fraction is 5 with width 2,
        // so one zero is padded in front to give ".05"; for 2.5 the fraction 50 loses its zero,
        // width drops to 1 and the result is ".5".
        int width = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        const auto [fend, ferror] = std::to_chars(digits, digits + sizeof digits, fraction);
        s += '.';
        s.append(static_cast<std::size_t>(width - (fend - digits)), '0');
        s.append(digits, fend);
    }
    return s;
}

// Gives the #rrggbb form, writing the high and low four bits of each channel over the zeros at
// positions 1 to 6.
std::string Colour(Rgb c) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string s = "#000000";
    const std::uint8_t parts[3] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
        s[static_cast<std::size_t>(1 + 2 * i)] = kHex[parts[i] >> 4];
        s[static_cast<std::size_t>(2 + 2 * i)] = kHex[parts[i] & 15];
    }
    return s;
}

// The result lies between 0 and 0xFFFFFF, which leaves negative numbers free to mean "no colour"
// in the hatch pattern key.
std::uint32_t Packed(Rgb c) {
    return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

// Text for an attribute or element: the markup characters escaped, and the control characters
// XML cannot hold shown as spaces.
std::string Escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // The cast matters where char is signed: bytes of a multi-byte UTF-8 sequence would
            // then be negative, count as below 0x20 and be turned into spaces.
            out += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
        }
    }
    return out;
}

// Lengths are in device pixels, the unit of the viewBox. A null result means the style has no
// dashes, and callers test for it.
const char* DashArray(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return "18 6";
    case PenStyle::Dot:
        return "3 3";
    case PenStyle::DashDot:
        return "9 6 3 6";
    case PenStyle::DashDotDot:
        return "9 3 3 3 3 3";
    default:
        return nullptr;
    }
}

// The generic family behind a face, from its pitch-and-family byte.
const char* GenericFamily(std::uint8_t pitchAndFamily) {
    // Fixed pitch in the low two bits outranks the family in the high four: 0x11 gives monospace,
    // not serif.
    if ((pitchAndFamily & 0x03) == 1) {
        return "monospace";
    }
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return "serif";
    case 0x30:
        return "monospace";
    case 0x40:
        return "cursive";
    case 0x50:
        return "fantasy";
    default:
        return "sans-serif";
    }
}

// No value in a means "unclipped", so the result is simply b. An intersection with nothing in it
// must stay a value, since dropping it would lift the clip altogether; reducing it to one zero
// rectangle also lets such clips share a single definition.
std::optional<Rect> Intersected(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    Rect r{std::max(a->left, b.left), std::max(a->top, b.top), std::min(a->right, b.right),
           std::min(a->bottom, b.bottom)};
    if (r.isEmpty()) {
        r = {0, 0, 0, 0};
    }
    return r;
}

// The point where the radial from the centre through p meets the ellipse of the box.
struct RadialPoint {
    double x, y, angle; // angle counterclockwise on the device, from the positive x axis
};
RadialPoint OnEllipse(double cx, double cy, double rx, double ry, Point p) {
    // Device y grows downwards, so it is negated to make angles run counterclockwise, and the sine
    // is subtracted again on the way back. A point straight above the centre gives an angle of
    // pi/2 and a result at cy - ry. The added 0.5 aims at the middle of the pixel.
    const double angle = std::atan2(-(p.y + 0.5 - cy), p.x + 0.5 - cx);
    return {cx + rx * std::cos(angle), cy - ry * std::sin(angle), angle};
}

} // namespace

SvgDc::SvgDc(Size size, Size pixelsPerInch) : BasicDc(pixelsPerInch), m_size(size) {}

std::string SvgDc::finish() {
    // m_result is both the cached document and the mark that drawing has ended, so it must be set
    // only here.
    if (!m_result) {
        // The size is in inches while the viewBox is in pixels, so elements can use device pixels
        // directly. 960 pixels at 96 per inch give width "10in" and a viewBox 960 wide. The lower
        // bound of 1 prevents a division by zero.
        const Size ppi = pixelsPerInch();
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "version=\"1.1\" width=\"" +
               Number(static_cast<double>(m_size.width) / std::max(1, ppi.width), 6) + "in\" height=\"" +
               Number(static_cast<double>(m_size.height) / std::max(1, ppi.height), 6) +
               "in\" viewBox=\"0 0 " + std::to_string(m_size.width) + " " + std::to_string(m_size.height) +
               "\">\n";
        if (!m_defs.empty()) {
            svg += "<defs>\n" + m_defs + "</defs>\n";
        }
        svg += m_body;
        svg += "</svg>\n";
        m_result = std::move(svg);
        m_defs.clear();
        m_body.clear();
    }
    return *m_result;
}

// The corners are put back in order after mapping, because a mapping that flips an axis would swap
// them.
Rect SvgDc::deviceRect(const Rect& r) const {
    return normalisedRect(device({r.left, r.top}), device({r.right, r.bottom}));
}

void SvgDc::onSave() {
    // An absent clip is pushed too, so that there is one entry for each save and an entry's index
    // matches the save depth.
    m_savedClips.push_back(m_clip);
}

void SvgDc::onRestore(std::size_t depth) {
    // Goes back to the clip in force when entry depth was saved and drops that entry with
    // everything above it, so several levels can be undone at once: with three entries, depth 1
    // takes the second and leaves one. A depth with no entry changes nothing.
    if (depth < m_savedClips.size()) {
        m_clip = m_savedClips[depth];
        m_savedClips.resize(depth);
    }
}

void SvgDc::intersectClipRect(const Rect& rect) {
    // The clip is kept in device pixels, so a later change of mapping does not move it. It can
    // only shrink here; onRestore is what widens it again.
    m_clip = Intersected(m_clip, deviceRect(rect));
}

void SvgDc::excludeClipRect(const Rect&) {}

// Returns an attribute with its leading space, or nothing when unclipped, so callers can append it
// as it is. It may also write a definition to m_defs, which is why it is not const.
std::string SvgDc::clipAttribute() {
    if (!m_clip) {
        return {};
    }
    const Rect& c = *m_clip;
    const auto key = std::make_tuple(c.left, c.top, c.right, c.bottom);
    auto it = m_clipPaths.find(key);
    if (it == m_clipPaths.end()) {
        // The id is the map's size before insertion, so ids run 0, 1, 2 and stay unique as long as
        // entries are never removed.
        const int id = static_cast<int>(m_clipPaths.size());
        it = m_clipPaths.emplace(key, id).first;
        m_defs += "<clipPath id=\"c" + std::to_string(id) + "\"><rect x=\"" + std::to_string(c.left) +
                  "\" y=\"" + std::to_string(c.top) + "\" width=\"" + std::to_string(c.right - c.left) +
                  "\" height=\"" + std::to_string(c.bottom - c.top) + "\"/></clipPath>\n";
    }
    return " clip-path=\"url(#c" + std::to_string(it->second) + ")\"";
}

void SvgDc::element(const std::string& text) {
    m_body += text;
    m_body += '\n';
}

// Applies to the outlined figures. Text, block fills and images test m_result alone, so a Nop
// raster operation does not suppress them.
bool SvgDc::drawsNothing() const {
    return m_result.has_value() || state().rasterOp == RasterOp::Nop;
}

// Zero is reserved for the null pen. Any other pen is at least one pixel wide, however thin it
// becomes after mapping.
int SvgDc::penPixels() const {
    const Pen& pen = state().pen;
    if (pen.style == PenStyle::Null) {
        return 0;
    }
    return std::max(1, mapping().widthToDevice(pen.width));
}

std::string SvgDc::strokeAttributes() const {
    const int width = penPixels();
    if (width == 0) {
        return " stroke=\"none\"";
    }
    std::string s =
        " stroke=\"" + Colour(state().pen.colour) + "\" stroke-width=\"" + std::to_string(width) + "\"";
    // Only one-pixel pens are dashed; a wider pen with a dash style is drawn solid. figure tests
    // the same width before it fills the gaps, so the two conditions must change together.
    if (width == 1) {
        if (const char* dashes = DashArray(state().pen.style)) {
            s += " stroke-dasharray=\"" + std::string(dashes) + "\"";
        }
    }
    return s;
}

std::string SvgDc::hatchPattern(const Brush& brush) {
    const bool opaque = state().backgroundMode == BackgroundMode::Opaque;
    // The colour behind the lines is part of the key, since the same hatch needs a separate
    // pattern for each background. -1 stands for a transparent one and cannot equal a packed
    // colour.
    const std::int64_t behind = opaque ? std::int64_t{Packed(state().backgroundColour)} : -1;
    const auto key = std::make_tuple(static_cast<int>(brush.hatch), Packed(brush.colour), behind);
    auto it = m_patterns.find(key);
    if (it == m_patterns.end()) {
        const int id = static_cast<int>(m_patterns.size());
        it = m_patterns.emplace(key, id).first;
        const Point origin = state().brushOrigin;
        std::string p = "<pattern id=\"h" + std::to_string(id) +
                        "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\" x=\"" +
                        std::to_string(origin.x) + "\" y=\"" + std::to_string(origin.y) + "\">";
        if (opaque) {
            p += "<rect width=\"8\" height=\"8\" fill=\"" + Colour(state().backgroundColour) + "\"/>";
        }
        p += "<path stroke=\"" + Colour(brush.colour) +
             "\" stroke-width=\"1\" shape-rendering=\"crispEdges\" d=\"";
        // The two crosses are drawn as both of their single directions, so each flag covers a
        // plain hatch and a cross.
        const bool horizontal = brush.hatch == Hatch::Horizontal || brush.hatch == Hatch::Cross;
        const bool vertical = brush.hatch == Hatch::Vertical || brush.hatch == Hatch::Cross;
        const bool forward = brush.hatch == Hatch::ForwardDiagonal || brush.hatch == Hatch::DiagonalCross;
        const bool back = brush.hatch == Hatch::BackDiagonal || brush.hatch == Hatch::DiagonalCross;
        if (horizontal) {
            // At 3.5 a stroke one unit wide covers exactly the row from 3 to 4 of the cell instead
            // of straddling two rows.
            p += "M0 3.5H8";
        }
        if (vertical) {
            p += "M3.5 0V8";
        }
        // Diagonals run on past the cell so that neighbouring cells join without gaps.
        if (forward) {
            p += "M-1 -1L9 9";
        }
        if (back) {
            p += "M-1 9L9 -1";
        }
        p += "\"/></pattern>\n";
        m_defs += p;
    }
    return "url(#h" + std::to_string(it->second) + ")";
}

// Not const, because a hatched brush may add its pattern to the definitions. Styles other than
// solid and hatched leave the interior unfilled.
std::string SvgDc::fillAttribute(const Brush& brush) {
    switch (brush.style) {
    case BrushStyle::Solid:
        return " fill=\"" + Colour(brush.colour) + "\"";
    case BrushStyle::Hatched:
        return " fill=\"" + hatchPattern(brush) + "\"";
    default:
        return " fill=\"none\"";
    }
}

// A dashed outline in opaque mode has its gaps in the background colour: the figure is drawn
// with a solid outline of that colour, then the dashes alone over it.
void SvgDc::figure(const std::string& markup, Shape shape) {
    // All three conditions are needed: in transparent mode the gaps show what lies beneath, and a
    // pen that is wider or has no dashes leaves no gaps to colour.
    const bool gaps = state().backgroundMode == BackgroundMode::Opaque && penPixels() == 1 &&
                      DashArray(state().pen.style) != nullptr;
    if (!gaps) {
        element(markup + figureAttributes(shape) + "/>");
        return;
    }
    // The brush goes into the lower element only. The upper one has no fill, otherwise it would
    // paint over the inner half of the background-coloured outline just drawn.
    std::string under = shape == Shape::Closed ? fillAttribute(state().brush) : std::string(" fill=\"none\"");
    if (shape == Shape::Closed && state().fillMode == FillMode::Alternate) {
        under += " fill-rule=\"evenodd\"";
    }
    const std::string clip = clipAttribute();
    element(markup + under + " stroke=\"" + Colour(state().backgroundColour) + "\" stroke-width=\"1\"" +
            clip + "/>");
    element(markup + " fill=\"none\"" + strokeAttributes() + clip + "/>");
}

std::string SvgDc::figureAttributes(Shape shape) {
    // Open shapes need an explicit "none", because SVG fills a shape black when no fill is given.
    // In the same way the fill rule is written only for Alternate, since nonzero is SVG's default.
    std::string s = shape == Shape::Closed ? fillAttribute(state().brush) : std::string(" fill=\"none\"");
    if (shape == Shape::Closed && state().fillMode == FillMode::Alternate) {
        s += " fill-rule=\"evenodd\"";
    }
    return s + strokeAttributes() + clipAttribute();
}

SvgDc::Outline SvgDc::outlineOf(const Rect& b) const {
    const int width = penPixels();
    if (width == 0) {
        // Without an outline the interior ends one pixel short of the right and bottom edges.
        return {static_cast<double>(b.left), static_cast<double>(b.top), b.right - 1.0, b.bottom - 1.0};
    }
    if (state().pen.style == PenStyle::InsideFrame && width > 1) {
        // The stroke is centred on its path, so moving in by half the width keeps it inside the
        // box: with a 4-pixel pen, edges 0 and 100 become 2 and 98, and the stroke covers 0 to
        // 100.
        const double half = width / 2.0;
        return {b.left + half, b.top + half, b.right - half, b.bottom - half};
    }
    // The path runs through the centres of the outermost pixels: edges 0 and 10 become 0.5 and
    // 9.5, so a one-pixel stroke covers pixels 0 to 9 and leaves out the right edge.
    return {b.left + 0.5, b.top + 0.5, b.right - 0.5, b.bottom - 0.5};
}

void SvgDc::lineTo(Point p) {
    // The starting point must be read before moveTo replaces it. The move comes before the early
    // return, so the position advances even when the line itself is not drawn.
    const Point from = device(currentPosition());
    const Point to = device(p);
    BasicDc::moveTo(p);
    if (drawsNothing() || penPixels() == 0) {
        return;
    }
    figure("<line x1=\"" + Number(from.x + 0.5) + "\" y1=\"" + Number(from.y + 0.5) + "\" x2=\"" +
               Number(to.x + 0.5) + "\" y2=\"" + Number(to.y + 0.5) + "\"",
           Shape::Open);
}

namespace {

// Expects points already in device pixels and moves each to its pixel's centre: (3, 4) becomes
// "3.5,4.5".
std::string PointList(const std::vector<Point>& points) {
    std::string s;
    s.reserve(points.size() * 10);
    for (const Point p : points) {
        if (!s.empty()) {
            s += ' ';
        }
        s += Number(p.x + 0.5) + "," + Number(p.y + 0.5);
    }
    return s;
}

} // namespace

void SvgDc::polyline(std::span<const Point> points) {
    // An open line has no interior, so with a null pen there is nothing to write. The current
    // position is neither used nor changed.
    if (drawsNothing() || points.size() < 2 || penPixels() == 0) {
        return;
    }
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point p : points) {
        mapped.push_back(device(p));
    }
    figure("<polyline points=\"" + PointList(mapped) + "\"", Shape::Open);
}

void SvgDc::polygon(std::span<const Point> points) {
    // A null pen is no reason to stop here, unlike in polyline, since the brush may still fill the
    // interior. The closing edge is supplied by the SVG element.
    if (drawsNothing() || points.size() < 2) {
        return;
    }
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point p : points) {
        mapped.push_back(device(p));
    }
    figure("<polygon points=\"" + PointList(mapped) + "\"", Shape::Closed);
}

void SvgDc::polyPolygon(std::span<const Point> points, std::span<const int> counts) {
    if (drawsNothing()) {
        return;
    }
    // All polygons go into one path so that the fill rule works across them: with Alternate, a
    // polygon inside another becomes a hole. Separate elements would fill both.
    std::string d;
    std::size_t used = 0;
    for (const int count : counts) {
        // used never exceeds points.size(), so the subtraction cannot wrap round. A negative
        // count, or one asking for more points than remain, ends the loop, and the polygons before
        // it are still drawn.
        if (count < 0 || static_cast<std::size_t>(count) > points.size() - used) {
            break;
        }
        for (int i = 0; i < count; ++i) {
            const Point p = device(points[used + static_cast<std::size_t>(i)]);
            d += (i == 0 ? "M" : "L") + Number(p.x + 0.5) + " " + Number(p.y + 0.5);
        }
        if (count > 0) {
            d += "Z";
        }
        used += static_cast<std::size_t>(count);
    }
    if (!d.empty()) {
        figure("<path d=\"" + d + "\"", Shape::Closed);
    }
}

void SvgDc::rectangle(const Rect& box) {
    const Rect b = deviceRect(box);
    if (drawsNothing() || b.isEmpty()) {
        return;
    }
    // An inside-frame pen wider than its box turns the outline inside out: 20 pixels in a box from
    // 0 to 10 gives edges 10 and 0. The widths and heights below are therefore held at zero, as
    // SVG does not allow negative ones.
    const Outline o = outlineOf(b);
    figure("<rect x=\"" + Number(o.left) + "\" y=\"" + Number(o.top) + "\" width=\"" +
               Number(std::max(0.0, o.right - o.left)) + "\" height=\"" +
               Number(std::max(0.0, o.bottom - o.top)) + "\"",
           Shape::Closed);
}

void SvgDc::roundRect(const Rect& box, Size corner) {
    const Rect b = deviceRect(box);
    if (drawsNothing() || b.isEmpty()) {
        return;
    }
    const Outline o = outlineOf(b);
    // corner is the full width and height of the corner's ellipse, while rx and ry are radii,
    // hence the halving.
    const double rx = mapping().widthToDevice(corner.width) / 2.0;
    const double ry = mapping().heightToDevice(corner.height) / 2.0;
    figure("<rect x=\"" + Number(o.left) + "\" y=\"" + Number(o.top) + "\" width=\"" +
               Number(std::max(0.0, o.right - o.left)) + "\" height=\"" +
               Number(std::max(0.0, o.bottom - o.top)) + "\" rx=\"" + Number(rx) + "\" ry=\"" + Number(ry) +
               "\"",
           Shape::Closed);
}

void SvgDc::ellipse(const Rect& box) {
    const Rect b = deviceRect(box);
    if (drawsNothing() || b.isEmpty()) {
        return;
    }
    // Centre and radii come from the outline, not the box: a box from 0 to 10 with a one-pixel pen
    // has its centre at 5 and a radius of 4.5.
    const Outline o = outlineOf(b);
    figure("<ellipse cx=\"" + Number((o.left + o.right) / 2) + "\" cy=\"" + Number((o.top + o.bottom) / 2) +
               "\" rx=\"" + Number(std::max(0.0, (o.right - o.left) / 2)) + "\" ry=\"" +
               Number(std::max(0.0, (o.bottom - o.top) / 2)) + "\"",
           Shape::Closed);
}

// closing: 0 an open arc, 1 a pie (through the centre), 2 a chord.
std::string SvgDc::arcPath(const Rect& box, Point start, Point end, int closing) {
    const Rect b = deviceRect(box);
    const Outline o = outlineOf(b);
    const double cx = (o.left + o.right) / 2;
    const double cy = (o.top + o.bottom) / 2;
    const double rx = std::max(0.0, (o.right - o.left) / 2);
    const double ry = std::max(0.0, (o.bottom - o.top) / 2);
    const RadialPoint s = OnEllipse(cx, cy, rx, ry, device(start));
    const RadialPoint e = OnEllipse(cx, cy, rx, ry, device(end));
    // Counterclockwise on the device from the start radial to the end radial: SVG's sweep flag 0.
    double sweep = e.angle - s.angle;
    // The difference of two angles may be zero or negative; full turns are added until it lies
    // above 0 and at most one turn. From pi/2 to 0 it is -pi/2, which becomes 3 pi/2, the long way
    // round.
    while (sweep <= 0) {
        sweep += 2 * std::numbers::pi;
    }
    // Equal start and end points mean the whole ellipse, not an empty arc. The tolerance also
    // catches a sweep that rounding leaves just short of a full turn.
    const bool whole = device(start) == device(end) || std::abs(sweep - 2 * std::numbers::pi) < 1e-9;
    std::string d = "M" + Number(s.x) + " " + Number(s.y);
    const std::string radii = "A" + Number(rx) + " " + Number(ry) + " 0 ";
    if (whole) {
        // Two halves, since one arc cannot end where it starts.
        const double mx = 2 * cx - s.x;
        // The midpoint is the start mirrored through the centre, which splits the ellipse into two
        // equal arcs.
        const double my = 2 * cy - s.y;
        d +=
            radii + "1 0 " + Number(mx) + " " + Number(my) + radii + "1 0 " + Number(s.x) + " " + Number(s.y);
    } else {
        // The first flag asks for the larger of the two possible arcs, needed once the sweep
        // passes half a turn; the 0 after it sets the direction.
        d += radii + (sweep > std::numbers::pi ? "1" : "0") + " 0 " + Number(e.x) + " " + Number(e.y);
    }
    if (closing == 1) {
        d += "L" + Number(cx) + " " + Number(cy) + "Z";
    } else if (closing == 2) {
        d += "Z";
    }
    return d;
}

void SvgDc::arc(const Rect& box, Point start, Point end) {
    // Without a pen an open arc leaves nothing to see, whereas pie and chord go on because their
    // interiors may be filled.
    if (drawsNothing() || deviceRect(box).isEmpty() || penPixels() == 0) {
        return;
    }
    figure("<path d=\"" + arcPath(box, start, end, 0) + "\"", Shape::Open);
}

void SvgDc::pie(const Rect& box, Point start, Point end) {
    if (drawsNothing() || deviceRect(box).isEmpty()) {
        return;
    }
    figure("<path d=\"" + arcPath(box, start, end, 1) + "\"", Shape::Closed);
}

void SvgDc::chord(const Rect& box, Point start, Point end) {
    if (drawsNothing() || deviceRect(box).isEmpty()) {
        return;
    }
    figure("<path d=\"" + arcPath(box, start, end, 2) + "\"", Shape::Closed);
}

// Text.

const RealisedFont& SvgDc::deviceFont() const {
    const Font& font = state().font;
    // The magnitude is mapped separately so that the sign, which tells the two kinds of font
    // height apart, survives. It is held at 1 or more because 0 is passed on only when the font
    // itself asks for 0: a height of -12 that maps to 0 becomes -1.
    const int magnitude = std::max(1, mapping().heightToDevice(font.height < 0 ? -font.height : font.height));
    const int height = font.height == 0 ? 0 : font.height < 0 ? -magnitude : magnitude;
    return realiseFont(font, height, mapping().widthToDevice(font.width));
}

Size SvgDc::textExtent(std::string_view text) {
    const RealisedFont& realised = deviceFont();
    long long width = realised.advance(text);
    for (const int extra : justificationExtras(text, state().breakExtra, state().breakCount)) {
        width += extra;
    }
    // The sum is kept in a wider type and limited to 2^27 either way, so the conversion to int
    // cannot overflow. Measuring does not depend on m_result and still works after finish.
    const auto clamped = static_cast<int>(std::clamp<long long>(width, -(1 << 27), 1 << 27));
    return {mapping().widthToLogical(clamped), mapping().heightToLogical(realised.height())};
}

TextMetrics SvgDc::textMetrics() {
    const RealisedFont& r = deviceFont();
    const Mapping& m = mapping();
    return {m.heightToLogical(r.height()),        m.heightToLogical(r.ascent),
            m.heightToLogical(r.descent),         m.heightToLogical(r.internalLeading),
            m.widthToLogical(r.averageCharWidth), m.widthToLogical(r.maxCharWidth)};
}

void SvgDc::textOut(Point p, std::string_view text) {
    drawText(p, text, nullptr, nullptr, {});
}

void SvgDc::extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                       std::span<const int> advances) {
    drawText(p, text, &options, rect, advances);
}

void SvgDc::drawText(Point p, std::string_view text, const TextOptions* options, const Rect* rect,
                     std::span<const int> advances) {
    if (m_result) {
        return;
    }
    const Font& font = state().font;
    const RealisedFont& realised = deviceFont();
    // With the font's own spacing a single x is enough. Given advances or justification need an x
    // for every character.
    const bool uniform = advances.empty() && state().breakCount == 0;
    // offsets[i] is the distance from the text's left edge to character i, and the extra last
    // entry is the total width: steps of 5 and 7 give 0, 5, 12.
    std::vector<long long> offsets(text.size() + 1, 0);
    {
        const std::vector<int> extras = justificationExtras(text, state().breakExtra, state().breakCount);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Given advances are logical and must be mapped, while the font's are already in
            // device pixels. Characters beyond the end of advances take the font's width.
            const long long advance = i < advances.size() ? mapping().widthToDevice(advances[i])
                                                          : realised.advance(text.substr(i, 1));
            offsets[i + 1] = offsets[i] + advance + extras[i];
        }
    }
    const long long width = offsets.back();
    // When the alignment uses the current position, p is ignored.
    const Point reference = state().textAlign.updateCurrentPosition ? currentPosition() : p;
    const Point d = device(reference);
    long long left = d.x;
    if (state().textAlign.horizontal == TextHAlign::Right) {
        left -= width;
    } else if (state().textAlign.horizontal == TextHAlign::Center) {
        left -= width / 2;
    }
    // top becomes the upper edge of the character cell whatever the alignment. The text element
    // adds the ascent again to reach its baseline: a baseline at 100 with an ascent of 12 gives
    // top 88 and y 100.
    int top = d.y;
    if (state().textAlign.vertical == TextVAlign::Baseline) {
        top -= realised.ascent;
    } else if (state().textAlign.vertical == TextVAlign::Bottom) {
        top -= realised.height();
    }
    if (state().textAlign.updateCurrentPosition) {
        // The position moves to the far side of the text, so that the next piece continues from
        // there: rightwards for left-aligned text, leftwards for right-aligned. Centred text
        // leaves it in place.
        const long long moved = state().textAlign.horizontal == TextHAlign::Left    ? width
                                : state().textAlign.horizontal == TextHAlign::Right ? -width
                                                                                    : 0;
        BasicDc::moveTo(mapping().toLogical({static_cast<int>(d.x + moved), d.y}));
    }

    // The clipped option narrows m_clip for this call only, so that clipAttribute picks it up for
    // both cell and text. The saved value has to be put back at the end, and any return added in
    // between must do so too.
    const std::optional<Rect> savedClip = m_clip;
    const Rect box = rect ? deviceRect(*rect) : Rect{};
    if (options && options->opaque && rect && !box.isEmpty()) {
        element("<rect x=\"" + std::to_string(box.left) + "\" y=\"" + std::to_string(box.top) +
                "\" width=\"" + std::to_string(box.right - box.left) + "\" height=\"" +
                std::to_string(box.bottom - box.top) + "\" fill=\"" + Colour(state().backgroundColour) +
                "\"" + clipAttribute() + "/>");
    }
    if (options && options->clipped && rect) {
        m_clip = Intersected(m_clip, box);
    }
    if (!text.empty()) {
        // Escapement is in tenths of a degree counterclockwise, while SVG turns clockwise for
        // positive angles, hence the minus sign: 900 becomes rotate(-90) about the reference
        // point.
        const std::string rotation = font.escapement != 0
                                         ? " transform=\"rotate(" + Number(-font.escapement / 10.0) + " " +
                                               std::to_string(d.x) + " " + std::to_string(d.y) + ")\""
                                         : std::string();
        if (state().backgroundMode == BackgroundMode::Opaque) {
            element("<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) + "\" width=\"" +
                    std::to_string(width) + "\" height=\"" + std::to_string(realised.height()) +
                    "\" fill=\"" + Colour(state().backgroundColour) + "\"" + rotation + clipAttribute() +
                    "/>");
        }
        // QFontInfo describes the font Qt actually matched, which may differ from the one
        // requested, so the family and size written here belong to the face that was measured.
        const QFontInfo info(realised.font);
        std::string decoration;
        if (font.underline) {
            decoration += " underline";
        }
        if (font.strikeout) {
            decoration += " line-through";
        }
        std::string x;
        if (uniform) {
            x = std::to_string(left);
        } else {
            // The text has one byte per character in Windows-1252, so an x for each byte also
            // matches the characters after conversion to UTF-8.
            for (std::size_t i = 0; i < text.size(); ++i) {
                x += (i == 0 ? "" : " ") + std::to_string(left + offsets[i]);
            }
        }
        // Preserved white space keeps runs of spaces from collapsing. The generic family follows
        // as a fallback for viewers that lack the face. A weight of 0 counts as 400, and others
        // are brought within 100 to 900. Each decoration was added with a space in front, so the
        // first character is dropped.
        element("<text xml:space=\"preserve\" x=\"" + x + "\" y=\"" + std::to_string(top + realised.ascent) +
                "\" font-family=\"" + Escaped(info.family().toStdString()) + ", " +
                GenericFamily(font.pitchAndFamily) + "\" font-size=\"" + std::to_string(info.pixelSize()) +
                "\" font-weight=\"" +
                std::to_string(std::clamp(font.weight == 0 ? 400 : font.weight, 100, 900)) + "\"" +
                (font.italic ? " font-style=\"italic\"" : "") +
                (decoration.empty() ? "" : " text-decoration=\"" + decoration.substr(1) + "\"") + " fill=\"" +
                Colour(state().textColour) + "\"" + rotation + clipAttribute() + ">" +
                Escaped(model::Windows1252ToUtf8(text)) + "</text>");
    }
    m_clip = savedClip;
}

// Blocks.

void SvgDc::fillRect(const Rect& rect, const Brush& brush) {
    const Rect b = deviceRect(rect);
    if (m_result || b.isEmpty() || brush.style == BrushStyle::Hollow) {
        return;
    }
    // Block fills fill a hatch's gaps whatever the background mode.
    const BackgroundMode mode = state().backgroundMode;
    // hatchPattern reads the mode from the state and takes no argument for it, so the mode is
    // changed just around that call. It must be restored before anything else runs, or later text
    // and figures would turn opaque.
    state().backgroundMode = BackgroundMode::Opaque;
    const std::string fill = fillAttribute(brush);
    state().backgroundMode = mode;
    // With no stroke, the whole-pixel edges are used without the half-pixel shift: 0 to 10 covers
    // pixels 0 to 9.
    element("<rect x=\"" + std::to_string(b.left) + "\" y=\"" + std::to_string(b.top) + "\" width=\"" +
            std::to_string(b.right - b.left) + "\" height=\"" + std::to_string(b.bottom - b.top) + "\"" +
            fill + clipAttribute() + "/>");
}

void SvgDc::invertRect(const Rect&) {}

// Blackness and Whiteness ignore the selected brush. False means the operation is not supported
// here; true does not promise that something was drawn, as with an empty rectangle or a hollow
// brush.
bool SvgDc::patBlt(const Rect& rect, BlitOp op) {
    switch (op) {
    case BlitOp::PatCopy:
        fillRect(rect, state().brush);
        return true;
    case BlitOp::Blackness:
        fillRect(rect, Brush::solid(kBlack));
        return true;
    case BlitOp::Whiteness:
        fillRect(rect, Brush::solid(kWhite));
        return true;
    default:
        return false;
    }
}

bool SvgDc::stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                       Size sourceSize, BlitOp op) {
    // False is kept for a null image or an operation this class does not handle. Later exits
    // return true even when nothing is drawn, because the request itself was understood.
    if (source.isNull() || (op != BlitOp::SrcCopy && op != BlitOp::NotSrcCopy)) {
        return false;
    }
    if (m_result) {
        return true;
    }
    // A negative source size means the area reaches left or up from its origin. The rectangle is
    // put in order for copying, and the flip is then applied to the copied pixels.
    const Rect from = normalisedRect(sourceOrigin, sourceSize);
    QImage part = source.qimage()
                      .copy(from.left, from.top, from.right - from.left, from.bottom - from.top)
                      .mirrored(sourceSize.width < 0, sourceSize.height < 0);
    if (part.isNull()) {
        return true;
    }
    if (op == BlitOp::NotSrcCopy) {
        part.invertPixels();
    }
    const Point a = device(destination);
    // The direction is judged after mapping, so a mapping that flips an axis mirrors the picture
    // just as a negative destination size does.
    const Point b = device({destination.x + destinationSize.width, destination.y + destinationSize.height});
    const Rect to = normalisedRect(a, b);
    if (to.isEmpty()) {
        return true;
    }
    // A destination reaching left or up mirrors the picture.
    const bool mirrorX = b.x < a.x;
    const bool mirrorY = b.y < a.y;
    if (mirrorX || mirrorY) {
        // This adds to any flip made for the source, so a negative width on both sides cancels out
        // and the picture appears unmirrored.
        part = part.mirrored(mirrorX, mirrorY);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    part.save(&buffer, "PNG");
    // The picture is embedded at its source resolution and scaled by the viewer. Without
    // preserveAspectRatio "none" it would be fitted inside the rectangle in its own proportions
    // instead of stretched to fill it.
    element("<image x=\"" + std::to_string(to.left) + "\" y=\"" + std::to_string(to.top) + "\" width=\"" +
            std::to_string(to.right - to.left) + "\" height=\"" + std::to_string(to.bottom - to.top) +
            "\" preserveAspectRatio=\"none\" style=\"image-rendering:pixelated\"" + clipAttribute() +
            " xlink:href=\"data:image/png;base64," + png.toBase64().toStdString() + "\"/>");
    return true;
}

} // namespace quillet::platform
