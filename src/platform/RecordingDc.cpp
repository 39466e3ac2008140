/*
 * Turns drawing calls into lines of text, so that a drawing can be compared as a list of strings.
 * The str, name and quoted helpers give the text of one argument, and the describe functions join
 * them for pens, brushes and fonts. A plain state setter hands its argument to BasicDc and then
 * records it; a figure goes to record as it comes. The text queries read the font and
 * justification back from state(), so their answers depend on the setters called before them.
 * Lines are compared as text, so a change of word order, spacing or number format here changes
 * what a test sees.
 */
#include "platform/RecordingDc.h"

#include "platform/Image.h"

#include <algorithm>
#include <cstdio>

namespace quillet::platform {

namespace {

std::string str(int v) {
    return std::to_string(v);
}
std::string str(Point p) {
    return str(p.x) + " " + str(p.y);
}
std::string str(Size s) {
    return str(s.width) + " " + str(s.height);
}
// Gives the four edges, not a width and height: a box at 10 20 that is 21 wide and 21 high reads
// "10 20 31 41".
std::string str(const Rect& r) {
    return str(r.left) + " " + str(r.top) + " " + str(r.right) + " " + str(r.bottom);
}
std::string str(Rgb c) {
    return str(c.red) + " " + str(c.green) + " " + str(c.blue);
}

// Keeps the text on one line of plain ASCII whatever it holds: control bytes, bytes from 0x7F up,
// quotes and backslashes become \x and two hex digits. A quote inside the text reads \x22, so the
// next bare quote is always the closing one.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Goes through unsigned char because a plain char may be signed: byte 0xE9 would then be
        // negative and widen to FFFFFFE9 in the format.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte >= 0x7F || ch == '"' || ch == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            out += buffer;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Puts the number of points first, so an empty list still reads as "0": the points 0 0 and 10 5
// give "2 0 0 10 5".
std::string points(std::span<const Point> pts) {
    std::string out = str(static_cast<int>(pts.size()));
    for (const Point p : pts) {
        out += " " + str(p);
    }
    return out;
}

const char* name(PenStyle s) {
    switch (s) {
    case PenStyle::Solid:
        return "Solid";
    case PenStyle::Dash:
        return "Dash";
    case PenStyle::Dot:
        return "Dot";
    case PenStyle::DashDot:
        return "DashDot";
    case PenStyle::DashDotDot:
        return "DashDotDot";
    case PenStyle::Null:
        return "Null";
    case PenStyle::InsideFrame:
        return "InsideFrame";
    }
    // Reached by a value with no case above, which then shows as a question mark instead of
    // failing. As there is no default case, a compiler that warns about unhandled enumerators can
    // point out one without a name.
    return "?";
}

const char* name(Hatch h) {
    switch (h) {
    case Hatch::Horizontal:
        return "Horizontal";
    case Hatch::Vertical:
        return "Vertical";
    case Hatch::ForwardDiagonal:
        return "ForwardDiagonal";
    case Hatch::BackDiagonal:
        return "BackDiagonal";
    case Hatch::Cross:
        return "Cross";
    case Hatch::DiagonalCross:
        return "DiagonalCross";
    }
    return "?";
}

const char* name(RasterOp op) {
    static const char* const names[] = {"Black",      "NotMergePen", "MaskNotPen", "NotCopyPen",
                                        "MaskPenNot", "Not",         "XorPen",     "NotMaskPen",
                                        "MaskPen",    "NotXorPen",   "Nop",        "MergeNotPen",
                                        "CopyPen",    "MergePenNot", "MergePen",   "White"};
    // The table follows the numeric values of the operations, counted from 1: value 1 reads
    // names[0], "Black", and value 16 reads names[15], "White". Keep the two in the same order, as
    // a mismatch compiles and lists wrong names.
    const int v = static_cast<int>(op);
    return v >= 1 && v <= 16 ? names[v - 1] : "?";
}

const char* name(BlitOp op) {
    switch (op) {
    case BlitOp::Blackness:
        return "Blackness";
    case BlitOp::Whiteness:
        return "Whiteness";
    case BlitOp::PatCopy:
        return "PatCopy";
    case BlitOp::PatInvert:
        return "PatInvert";
    case BlitOp::DstInvert:
        return "DstInvert";
    case BlitOp::SrcCopy:
        return "SrcCopy";
    case BlitOp::SrcPaint:
        return "SrcPaint";
    case BlitOp::SrcAnd:
        return "SrcAnd";
    case BlitOp::SrcInvert:
        return "SrcInvert";
    case BlitOp::NotSrcCopy:
        return "NotSrcCopy";
    }
    return "?";
}

const char* name(MapMode m) {
    switch (m) {
    case MapMode::Text:
        return "Text";
    case MapMode::LoMetric:
        return "LoMetric";
    case MapMode::HiMetric:
        return "HiMetric";
    case MapMode::LoEnglish:
        return "LoEnglish";
    case MapMode::HiEnglish:
        return "HiEnglish";
    case MapMode::Twips:
        return "Twips";
    case MapMode::Isotropic:
        return "Isotropic";
    case MapMode::Anisotropic:
        return "Anisotropic";
    }
    return "?";
}

const char* name(TextAlign a) {
    static const char* const names[3][3] = {{"Left Top", "Left Bottom", "Left Baseline"},
                                            {"Right Top", "Right Bottom", "Right Baseline"},
                                            {"Center Top", "Center Bottom", "Center Baseline"}};
    // Horizontal picks the row and vertical the column, so the table must keep the order of the
    // enumerators, and both values must lie in 0 to 2.
    return names[static_cast<int>(a.horizontal)][static_cast<int>(a.vertical)];
}

} // namespace

// Cap and join are named only when they are not Round: a round pen reads "Solid 1 0 0 0", another
// may read "Solid 3 0 0 0 flat miter".
std::string describe(const Pen& pen) {
    std::string out = std::string(name(pen.style)) + " " + str(pen.width) + " " + str(pen.colour);
    if (pen.cap != PenCap::Round) {
        out += pen.cap == PenCap::Square ? " square" : " flat";
    }
    if (pen.join != PenJoin::Round) {
        out += pen.join == PenJoin::Bevel ? " bevel" : " miter";
    }
    return out;
}

std::string describe(const Brush& brush) {
    switch (brush.style) {
    case BrushStyle::Solid:
        return "Solid " + str(brush.colour);
    case BrushStyle::Hollow:
        return "Hollow";
    case BrushStyle::Hatched:
        return std::string("Hatched ") + name(brush.hatch) + " " + str(brush.colour);
    case BrushStyle::Pattern:
        // The pattern pointer must be set for this style. An 8 by 8 pattern reads "Pattern 8x8
        // two-colour 0 0 0" or "Pattern 8x8 0 0 0"; its pixels are not listed, so two patterns of
        // the same size, kind and colour read alike.
        return "Pattern " + str(brush.pattern->width) + "x" + str(brush.pattern->height) +
               (brush.pattern->twoColour ? " two-colour " : " ") + str(brush.colour);
    }
    return "?";
}

// The numbers after the face name are height, width, escapement and weight, in that order. The
// words after them appear only when they apply, and of the qualities only Draft leaves a mark.
std::string describe(const Font& font) {
    std::string out = quoted(font.faceName) + " " + str(font.height) + " " + str(font.width) + " " +
                      str(font.escapement) + " " + str(font.weight);
    if (font.italic) {
        out += " italic";
    }
    if (font.underline) {
        out += " underline";
    }
    if (font.strikeout) {
        out += " strikeout";
    }
    if (font.quality == FontQuality::Draft) {
        out += " draft";
    }
    return out;
}

// Compares plain text, not whole verbs: "Select" also finds SelectClipRegion lines, "Poly" finds
// Polyline, Polygon and PolyPolygon, and an empty prefix finds every line. The result holds copies
// in call order, so it outlasts clear().
std::vector<std::string> RecordingDc::callsStartingWith(std::string_view prefix) const {
    std::vector<std::string> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [prefix](const std::string& call) { return call.starts_with(prefix); });
    return out;
}

void RecordingDc::selectPen(const Pen& pen) {
    BasicDc::selectPen(pen);
    record("SelectPen " + describe(pen));
}
void RecordingDc::selectBrush(const Brush& brush) {
    BasicDc::selectBrush(brush);
    record("SelectBrush " + describe(brush));
}
// The base call must stay: lineHeight takes the height from state(), so without it textExtent and
// textMetrics would go on answering for the previous font.
void RecordingDc::selectFont(const Font& font) {
    BasicDc::selectFont(font);
    record("SelectFont " + describe(font));
}
void RecordingDc::setTextColour(Rgb colour) {
    BasicDc::setTextColour(colour);
    record("SetTextColor " + str(colour));
}
void RecordingDc::setBackgroundColour(Rgb colour) {
    BasicDc::setBackgroundColour(colour);
    record("SetBkColor " + str(colour));
}
void RecordingDc::setBackgroundMode(BackgroundMode mode) {
    BasicDc::setBackgroundMode(mode);
    record(mode == BackgroundMode::Opaque ? "SetBkMode Opaque" : "SetBkMode Transparent");
}
void RecordingDc::setRasterOp(RasterOp op) {
    BasicDc::setRasterOp(op);
    record(std::string("SetROP2 ") + name(op));
}
void RecordingDc::setFillMode(FillMode mode) {
    BasicDc::setFillMode(mode);
    record(mode == FillMode::Winding ? "SetPolyFillMode Winding" : "SetPolyFillMode Alternate");
}
void RecordingDc::setTextAlign(TextAlign align) {
    BasicDc::setTextAlign(align);
    record(std::string("SetTextAlign ") + name(align) + (align.updateCurrentPosition ? " UpdateCP" : ""));
}
void RecordingDc::setTextJustification(int breakExtra, int breakCount) {
    BasicDc::setTextJustification(breakExtra, breakCount);
    record("SetTextJustification " + str(breakExtra) + " " + str(breakCount));
}
void RecordingDc::setBrushOrigin(Point device) {
    BasicDc::setBrushOrigin(device);
    record("SetBrushOrg " + str(device));
}
void RecordingDc::setMapMode(MapMode mode) {
    BasicDc::setMapMode(mode);
    record(std::string("SetMapMode ") + name(mode));
}
void RecordingDc::setWindowOrigin(Point origin) {
    BasicDc::setWindowOrigin(origin);
    record("SetWindowOrg " + str(origin));
}
void RecordingDc::setWindowExtent(Size extent) {
    BasicDc::setWindowExtent(extent);
    record("SetWindowExt " + str(extent));
}
void RecordingDc::setViewportOrigin(Point origin) {
    BasicDc::setViewportOrigin(origin);
    record("SetViewportOrg " + str(origin));
}
void RecordingDc::setViewportExtent(Size extent) {
    BasicDc::setViewportExtent(extent);
    record("SetViewportExt " + str(extent));
}
// This and the other clip verbs below only leave a line. No figure is cut to the clip here, so one
// outside it is listed just the same.
void RecordingDc::intersectClipRect(const Rect& rect) {
    record("IntersectClipRect " + str(rect));
}
void RecordingDc::excludeClipRect(const Rect& rect) {
    record("ExcludeClipRect " + str(rect));
}
void RecordingDc::fixClipBound() {
    record("FixClipBound");
}
void RecordingDc::selectClipRegion(const std::vector<Rect>* rects) {
    std::string line = "SelectClipRegion";
    // No list and an empty list are told apart: the first reads "SelectClipRegion null", the
    // second a bare "SelectClipRegion".
    if (rects == nullptr) {
        line += " null";
    } else {
        for (const Rect& r : *rects) {
            line += " " + str(r);
        }
    }
    record(line);
}
void RecordingDc::offsetClip(Point by) {
    record("OffsetClip " + std::to_string(by.x) + " " + std::to_string(by.y));
}
// The line does not hold the new level; the caller gets it from BasicDc as the return value.
int RecordingDc::saveState() {
    record("SaveDC");
    return BasicDc::saveState();
}
bool RecordingDc::restoreState(int level) {
    // Written before the outcome is known, so a restore that returns false leaves its line as
    // well.
    record("RestoreDC " + str(level));
    return BasicDc::restoreState(level);
}

void RecordingDc::moveTo(Point p) {
    BasicDc::moveTo(p);
    record("MoveTo " + str(p));
}
void RecordingDc::lineTo(Point p) {
    // Calls the base version and not this class's own moveTo, so the current position goes to the
    // end of the line without an extra "MoveTo" in the list.
    BasicDc::moveTo(p);
    record("LineTo " + str(p));
}
void RecordingDc::polyline(std::span<const Point> pts) {
    record("Polyline " + points(pts));
}
void RecordingDc::rectangle(const Rect& box) {
    record("Rectangle " + str(box));
}
void RecordingDc::roundRect(const Rect& box, Size corner) {
    record("RoundRect " + str(box) + " " + str(corner));
}
void RecordingDc::ellipse(const Rect& box) {
    record("Ellipse " + str(box));
}
void RecordingDc::arc(const Rect& box, Point start, Point end) {
    record("Arc " + str(box) + " " + str(start) + " " + str(end));
}
void RecordingDc::pie(const Rect& box, Point start, Point end) {
    record("Pie " + str(box) + " " + str(start) + " " + str(end));
}
void RecordingDc::chord(const Rect& box, Point start, Point end) {
    record("Chord " + str(box) + " " + str(start) + " " + str(end));
}
void RecordingDc::polygon(std::span<const Point> pts) {
    record("Polygon " + points(pts));
}
// Writes the number of polygons, the size of each, then the total and the points: a triangle and a
// square give "PolyPolygon 2 3 4 7" followed by seven pairs.
void RecordingDc::polyPolygon(std::span<const Point> pts, std::span<const int> counts) {
    std::string out = "PolyPolygon " + str(static_cast<int>(counts.size()));
    for (const int c : counts) {
        out += " " + str(c);
    }
    record(out + " " + points(pts));
}

void RecordingDc::textOut(Point p, std::string_view text) {
    record("TextOut " + str(p) + " " + quoted(text));
}

// Flags and rectangle come before the quoted text and advances after it, so numbers behind the
// closing quote are always advances. A null rectangle or an empty list of advances leaves no mark.
void RecordingDc::extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                             std::span<const int> advances) {
    std::string out = "ExtTextOut " + str(p);
    if (options.opaque) {
        out += " opaque";
    }
    if (options.clipped) {
        out += " clipped";
    }
    if (rect != nullptr) {
        out += " " + str(*rect);
    }
    out += " " + quoted(text);
    for (const int a : advances) {
        out += " " + str(a);
    }
    record(out);
}

int RecordingDc::lineHeight() const {
    const int h = state().font.height;
    // Only the size of the height counts, so fonts of height 12 and -12 both give lines of 12
    // units.
    return h > 0 ? h : h < 0 ? -h : 16;
}

int RecordingDc::measure(std::string_view text) const {
    int width = static_cast<int>(text.size()) * m_charWidth;
    if (state().breakCount > 0) {
        const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), ' '));
        // Multiplies before dividing, so that rounding happens once: an extra of 10 over 4 breaks
        // adds 10 * 3 / 4 = 7 to a text with three spaces. Spaces beyond breakCount add nothing
        // more. The test above also keeps the divisor from being zero.
        width += state().breakExtra * std::min(breaks, state().breakCount) / state().breakCount;
    }
    return width;
}

Size RecordingDc::textExtent(std::string_view text) {
    // Measuring leaves a line too, so a test sees when the caller asks; the resulting size is not
    // in it.
    record("GetTextExtent " + quoted(text));
    return {measure(text), lineHeight()};
}

TextMetrics RecordingDc::textMetrics() {
    record("GetTextMetrics");
    const int h = lineHeight();
    // A quarter of the height, rounded down, is the descent and the rest the ascent, so the two
    // always add up to the height: 18 splits into 4 and 14.
    const int descent = h / 4;
    return {h, h - descent, descent, 0, m_charWidth, m_charWidth};
}

void RecordingDc::fillRect(const Rect& rect, const Brush& brush) {
    record("FillRect " + str(rect) + " " + describe(brush));
}
void RecordingDc::invertRect(const Rect& rect) {
    record("InvertRect " + str(rect));
}

bool RecordingDc::patBlt(const Rect& rect, BlitOp op) {
    record("PatBlt " + str(rect) + " " + name(op));
    return true;
}

bool RecordingDc::floodFill(Point p, Rgb colour, bool surface) {
    record("FloodFill " + str(p.x) + " " + str(p.y) + " " + str(colour) + (surface ? " surface" : " border"));
    return true;
}

bool RecordingDc::stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                             Size sourceSize, BlitOp op) {
    // Recorded before the source is judged, so a null image leaves a line and only the return
    // value tells it apart. The image appears by its size, not its pixels.
    record("StretchBlt " + str(destination) + " " + str(destinationSize) + " image " + str(source.width()) +
           "x" + str(source.height()) + " " + str(sourceOrigin) + " " + str(sourceSize) + " " + name(op));
    return !source.isNull();
}

} // namespace quillet::platform
