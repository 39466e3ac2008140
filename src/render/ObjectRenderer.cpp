/*
 * Draws the objects of a drawing into a device context, with one function for each family of
 * types, chosen by Render. The three list walkers go through a list from its end, so the first
 * object is painted last and lies on top. They differ in what they skip, and a symbol hands its
 * children back to the walker that reached it, with a changed offset. The offset dx, dy is
 * subtracted from document coordinates before they are mapped to pixels. Handles are drawn after
 * the figure, so that they invert or cover what is already there.
 */
#include "render/ObjectRenderer.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/FlatteningDc.h"
#include "platform/Image.h"
#include "platform/MetafilePlayer.h"
#include "render/BezierCurve.h"
#include "render/DecodedBitmap.h"
#include "render/Handles.h"
#include "render/KeptTextLayout.h"
#include "render/LineEndings.h"
#include "render/MappedPrimitives.h"
#include "render/StyleSelection.h"
#include "render/TextLayout.h"

#include <cmath>
#include <limits>
#include <vector>

namespace quillet::render {

using namespace quillet::model;

namespace {

// Each edge wraps to 16 bits on its own, so a box near the coordinate limits can come out with its
// right edge left of its left one.
Rect Less(const Rect& r, int dx, int dy) {
    return {Word(r.left - dx), Word(r.top - dy), Word(r.right - dx), Word(r.bottom - dy)};
}

// Output mode shows no handles even when the object is still marked as selected.
bool Selected(const DrawObject& o, RenderMode mode) {
    return o.selected != 0 && mode != RenderMode::Output;
}
bool Gray(RenderMode mode) {
    return mode == RenderMode::ScreenGray;
}

void BoxHandles(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                RenderMode mode) {
    if (Selected(o, mode)) {
        DrawObjectHandles(c.mapping, dc, Less(o.storedBox(), dx, dy), Gray(mode));
    }
}

void RenderBox(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
               RenderMode mode) {
    SelectObjectStyle(c, dc, o);
    const Rect& box = o.as<BoxGeometry>().box;
    const Rect r = Less(box, dx, dy);
    switch (o.type) {
    case ObjectType::Rectangle:
        MappedRectangle(c.mapping, dc, r);
        break;
    case ObjectType::Circle:
        MappedEllipse(c.mapping, dc, r);
        break;
    default:
        // Render sends just three types here, so this is the rounded rectangle. Its corners are an
        // eighth of the box, 100 by 50 for a box of 800 by 400, and are taken from the stored box
        // because the edges of r may have wrapped.
        MappedRoundRect(c.mapping, dc, r, (box.right - box.left) / 8, (box.bottom - box.top) / 8);
        break;
    }
    BoxHandles(c, dc, o, dx, dy, mode);
}

void RenderArc(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
               RenderMode mode) {
    SelectObjectStyle(c, dc, o);
    const ArcGeometry& g = o.as<ArcGeometry>();
    const Rect r = Less(g.box, dx, dy);
    // The two points that bound the arc are shifted and wrapped like the box, so that all three
    // stay in step.
    const int sx = Word(g.start.x - dx), sy = Word(g.start.y - dy), ex = Word(g.end.x - dx),
              ey = Word(g.end.y - dy);
    if (o.type == ObjectType::Arc) {
        MappedArc(c.mapping, dc, r, sx, sy, ex, ey);
    } else {
        MappedPie(c.mapping, dc, r, sx, sy, ex, ey);
    }
    if (Selected(o, mode)) {
        DrawObjectHandles(c.mapping, dc, Less(g.box, dx, dy), Gray(mode));
        DrawPointHandle(c.mapping, dc, sx, sy, Gray(mode));
        DrawPointHandle(c.mapping, dc, ex, ey, Gray(mode));
    }
}

// The endings of a Line: squares, circles, triangles or arrowheads of side e at its stored ends.
void DrawLineEndings(const RenderContext& c, platform::Dc& dc, const DrawObject& o, const LineGeometry& g,
                     int e, int dx, int dy) {
    const auto code = static_cast<EndingCode>(o.lineEndings);
    // Codes outside 1 to 8, None among them, leave here before the pen and brush are changed.
    if (o.lineEndings < 1 || o.lineEndings > 8) {
        return;
    }
    const PenEntry* entry = o.pen != 0 ? SharedPenEntry(c.document, o.pen) : nullptr;
    // Without a pen entry the ending is black.
    const platform::Rgb colour =
        entry ? platform::Rgb{entry->red, entry->green, entry->blue} : platform::kBlack;
    dc.selectPen({platform::PenStyle::InsideFrame, 1, colour});
    // The even codes are the filled shapes and the single arrow; the double arrow, 7, is the one
    // odd code that is filled too. Hollow shapes get a white brush, not a hollow one, so they
    // cover the end of the line drawn before them.
    const bool filled = o.lineEndings % 2 == 0 || code == EndingCode::ArrowBoth;
    dc.selectBrush(filled ? platform::Brush::solid(colour) : platform::Brush::solid(platform::kWhite));
    const EndPoint ends[2] = {{g.p1.x, g.p1.y}, {g.p2.x, g.p2.y}};
    auto polygon = [&](const std::array<EndPoint, 3>& pts) {
        platform::Point mapped[3];
        for (std::size_t i = 0; i < 3; ++i) {
            // The points arrive in document coordinates and lose the offset here, so callers must
            // not subtract it themselves.
            mapped[i] = Mapped(c.mapping, Word(pts[i].x - dx), Word(pts[i].y - dy));
        }
        dc.polygon(mapped);
    };
    if (code == EndingCode::ArrowBoth || code == EndingCode::ArrowSecond) {
        // The tips lie at the stored ends of the line, not at the shortened ends that RenderLine
        // draws to.
        polygon(Arrowhead(ends[1], ends[0], e));
        if (code == EndingCode::ArrowBoth) {
            polygon(Arrowhead(ends[0], ends[1], e));
        }
    } else {
        for (const EndPoint p : ends) {
            // The end box is centred on the point: with e = 90 and no offset, x = 100 gives a box
            // from 55 to 145.
            const int left = p.x - e / 2 - dx;
            const int top = p.y - e / 2 - dy;
            const Rect box{Word(left), Word(top), Word(left + e), Word(top + e)};
            switch (code) {
            case EndingCode::HollowSquare:
            case EndingCode::FilledSquare:
                MappedRectangle(c.mapping, dc, box);
                break;
            case EndingCode::HollowCircle:
            case EndingCode::FilledCircle:
                MappedEllipse(c.mapping, dc, box);
                break;
            default:
                // The offset is added back because the polygon lambda subtracts it again.
                polygon(EndTriangle(left + dx, top + dy, e));
                break;
            }
        }
    }
    // The object's own pen and brush are not selected again: after an ending, the context holds a
    // hollow brush and a black pen of width 0.
    dc.selectBrush(platform::Brush::hollow());
    dc.selectPen({platform::PenStyle::Solid, 0, platform::kBlack});
}

void RenderLine(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                RenderMode mode) {
    const LineGeometry& g = o.as<LineGeometry>();
    // A line without a pen counts as width 0 here, which gives the smallest ending size, 90.
    const int e = EndingSize(o.pen != 0 ? PenWidth(c.document, o.pen) : 0);
    SelectObjectStyle(c, dc, o);
    EndPoint p1{g.p1.x, g.p1.y};
    EndPoint p2{g.p2.x, g.p2.y};
    if (o.lineEndings == 7 || o.lineEndings == 8) {
        const EndPoint q1 = p1;
        // The line stops inside the arrowhead, so that a wide pen does not show past the tip. A
        // pen of width 60 gives e = 120: the head is 120 long and the line ends 90 before the tip.
        p2 = PullTowards(p2, q1, 3 * e / 4);
        if (o.lineEndings == 7) {
            // The first end is pulled towards the second one as already shortened; q1 kept the
            // unshortened first end for the step before.
            p1 = PullTowards(p1, p2, 3 * e / 4);
        }
    }
    MappedMoveTo(c.mapping, dc, Word(p1.x - dx), Word(p1.y - dy));
    MappedLineTo(c.mapping, dc, Word(p2.x - dx), Word(p2.y - dy));
    DrawLineEndings(c, dc, o, g, e, dx, dy);
    if (Selected(o, mode)) {
        // The handles mark the stored ends, which are the points a user edits, not the shortened
        // ones.
        DrawHandle(c.mapping, dc, Word(g.p1.x - dx), Word(g.p1.y - dy), Gray(mode));
        DrawHandle(c.mapping, dc, Word(g.p2.x - dx), Word(g.p2.y - dy), Gray(mode));
    }
}

// A double coordinate truncated toward zero; nothing for one that is not a finite 16-bit value.
std::optional<int> CurveCoordinate(double v) {
    // The limits apply to the value before truncation: -32768.9 passes and becomes -32768, and
    // 32767.9 becomes 32767. The test must come before the cast, since converting a double that
    // does not fit in an int is undefined.
    if (!std::isfinite(v) || v <= -32769.0 || v >= 32768.0) {
        return std::nullopt;
    }
    return static_cast<int>(std::trunc(v));
}

void DrawBezier(const RenderContext& c, platform::Dc& dc, const PointListGeometry& g, int dx, int dy) {
    const auto points = BezierPoints(g.points);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto x0 = CurveCoordinate(points[i - 1].x), y0 = CurveCoordinate(points[i - 1].y);
        const auto x1 = CurveCoordinate(points[i].x), y1 = CurveCoordinate(points[i].y);
        if (!x0 || !y0 || !x1 || !y1) {
            // Each piece starts with its own move, so one unusable point drops just the pieces
            // that touch it and the curve goes on after the gap.
            continue;
        }
        MappedMoveTo(c.mapping, dc, *x0 - dx, *y0 - dy);
        MappedLineTo(c.mapping, dc, *x1 - dx, *y1 - dy);
    }
}

void RenderPointList(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                     RenderMode mode) {
    SelectObjectStyle(c, dc, o);
    const PointListGeometry& g = o.as<PointListGeometry>();
    switch (o.type) {
    case ObjectType::Polygon:
    case ObjectType::ClosedCurve: {
        std::vector<platform::Point> mapped;
        mapped.reserve(g.points.size());
        for (const Point p : g.points) {
            mapped.push_back(Mapped(c.mapping, Word(p.x - dx), Word(p.y - dy)));
        }
        // The whole outline goes out in one call, so that the device context can close and fill
        // it; a closed curve is drawn with straight edges between its points.
        dc.polygon(mapped);
        break;
    }
    case ObjectType::Segment:
    case ObjectType::OpenCurve:
        for (std::size_t i = 0; i < g.points.size(); ++i) {
            const int x = Word(g.points[i].x - dx), y = Word(g.points[i].y - dy);
            // The first point just sets the position, so a list of one point draws no line and an
            // empty list makes no calls.
            if (i == 0) {
                MappedMoveTo(c.mapping, dc, x, y);
            } else {
                MappedLineTo(c.mapping, dc, x, y);
            }
        }
        break;
    default:
        // Of the types that Render sends here, Bezier is the one left; its points are control
        // points, not points to be joined.
        DrawBezier(c, dc, g, dx, dy);
        break;
    }
    if (Selected(o, mode)) {
        DrawObjectHandles(c.mapping, dc, Less(g.box, dx, dy), Gray(mode));
        // The open and closed curves show the eight box handles but none at their points.
        if (o.type == ObjectType::Polygon || o.type == ObjectType::Segment || o.type == ObjectType::Bezier) {
            for (const Point p : g.points) {
                DrawPointHandle(c.mapping, dc, Word(p.x - dx), Word(p.y - dy), Gray(mode));
            }
        }
    }
}

void RenderText(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                RenderMode mode) {
    SelectObjectStyle(c, dc, o);
    const TextGeometry& g = o.as<TextGeometry>();
    platform::Dc* measuring = &dc;
    // On screen, line breaks can be measured in a separate context. SelectObjectStyle set the font
    // in dc alone, so the same font has to be selected in the measuring context too, or the breaks
    // would be computed for another one. For a text, the pen field leads to the font.
    if (!c.mapping.outputMode && c.measuring) {
        measuring = c.measuring;
        const platform::Font* font = c.styles.font(FontHandle(c.document, o.pen));
        measuring->selectFont(font ? *font : platform::deviceDefaultFont());
    }
    // A kept layout is measured in the context it is drawn in, and its key notes the state of that
    // context alone, so text measured elsewhere is laid out afresh each time.
    if (measuring == &dc) {
        DrawKeptText(c.mapping, dc, g, Less(g.box, dx, dy));
    } else {
        DrawWrappedText(c.mapping, *measuring, dc, g.text, Less(g.box, dx, dy));
    }
    BoxHandles(c, dc, o, dx, dy, mode);
}

void RenderBitmap(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                  RenderMode mode) {
    SelectObjectStyle(c, dc, o);
    const BitmapGeometry& g = o.as<BitmapGeometry>();
    const platform::Image image = DecodedImage(g.bitmap);
    // A bitmap that cannot be decoded draws nothing, but a selected one still shows its handles.
    if (!image.isNull()) {
        const Rect r = Less(g.box, dx, dy);
        const platform::Point a = Mapped(c.mapping, r.left, r.top);
        const platform::Point b = Mapped(c.mapping, r.right, r.bottom);
        // The whole image is stretched to the distance between the mapped corners, without the
        // extra pixel that the figures get.
        dc.stretchBlt(a, {b.x - a.x, b.y - a.y}, image, {0, 0}, {image.width(), image.height()},
                      platform::BlitOp::SrcCopy);
    }
    BoxHandles(c, dc, o, dx, dy, mode);
}

// A picture starts from the objects and modes of a fresh device context, not from what the object
// painted before it left selected: it looks the same wherever it lies in the list and whatever
// part of a view is repainted (a repaint leaves out the objects away from the area). A picture
// being recorded keeps the recording as it is.
void StartPicture(const RenderContext& c, platform::Dc& dc) {
    if (c.recording) {
        return;
    }
    dc.selectPen({});
    dc.selectBrush(platform::Brush::solid(platform::kWhite));
    dc.selectFont(platform::deviceDefaultFont());
    dc.setBackgroundMode(platform::BackgroundMode::Opaque);
    // The brush origin follows the drawing's logical origin, so that a pattern moves along with
    // the drawing.
    const DevicePoint origin = c.mapping.LogicalToDevice(0, 0);
    dc.setBrushOrigin({origin.x, origin.y});
}

// The picture's records drawn at their place in dc's own coordinates, clipped to the box from a
// to b: its mapping is applied here instead of being set in dc.
void PlayFlattened(const RenderContext& c, const MetafileGeometry& g, platform::Dc& dc, platform::Point a,
                   platform::Point b) {
    // Saved before StartPicture, so that the restore also undoes the pen, brush, font and
    // background mode it selects.
    const int level = dc.saveState();
    StartPicture(c, dc);
    // The clip is set on dc itself, in its own coordinates, before the wrapper applies the
    // picture's mapping; normalisedRect accepts the corners in either order.
    dc.intersectClipRect(platform::normalisedRect(a, b));
    {
        platform::FlatteningDc picture(dc);
        const auto mapMode = static_cast<platform::MapMode>(g.picture.mappingMode);
        // A mapping mode outside 1 to 8 is not set, and the picture plays in the mode already in
        // effect.
        if (g.picture.mappingMode >= 1 && g.picture.mappingMode <= 8) {
            picture.setMapMode(mapMode);
        }
        // These two modes take their scale from the box, so the picture is fitted to its size in
        // pixels.
        if (mapMode == platform::MapMode::Isotropic || mapMode == platform::MapMode::Anisotropic) {
            picture.setViewportExtent({b.x - a.x, b.y - a.y});
        }
        picture.setViewportOrigin(a);
        if (!c.recording) {
            picture.moveTo({0, 0});
        }
        platform::PlayMetafile(g.picture.bits, picture);
    }
    // Runs after the block above has destroyed the wrapper, and is skipped when saving gave no
    // level to return to.
    if (level > 0) {
        dc.restoreState(level);
    }
}

void RenderMetafile(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                    RenderMode mode) {
    const MetafileGeometry& g = o.as<MetafileGeometry>();
    const Rect r = Less(g.box, dx, dy);
    const platform::Point a = Mapped(c.mapping, r.left, r.top);
    const platform::Point b = Mapped(c.mapping, r.right, r.bottom);
    // This path leaves before the handles, so a flattened picture shows none in any mode.
    if (c.playMetafiles) {
        PlayFlattened(c, g, dc, a, b);
        return;
    }
    // The records act on dc directly and may change its mapping, clipping and selected objects, so
    // everything up to the restore is bracketed by this level.
    const int level = dc.saveState();
    StartPicture(c, dc);
    const auto mapMode = static_cast<platform::MapMode>(g.picture.mappingMode);
    if (g.picture.mappingMode >= 1 && g.picture.mappingMode <= 8) {
        dc.setMapMode(mapMode);
    }
    if (mapMode == platform::MapMode::Isotropic || mapMode == platform::MapMode::Anisotropic) {
        dc.setViewportExtent({b.x - a.x, b.y - a.y});
    }
    // The picture's origin is moved to the top-left corner of the box; the clip rectangle below
    // starts at 0, 0 because it is given relative to this point.
    dc.setViewportOrigin(a);
    if (!c.recording) {
        dc.moveTo({0, 0});
    }
    dc.intersectClipRect(platform::Rect{0, 0, b.x - a.x, b.y - a.y});
    dc.fixClipBound(); // the picture's own clipping stays inside its box
    platform::PlayMetafile(g.picture.bits, dc);
    // The state must be restored before the handles are drawn, since they are already mapped to
    // device pixels and would otherwise be mapped a second time and clipped to the box.
    dc.restoreState(level);
    BoxHandles(c, dc, o, dx, dy, mode);
}

// Which walker is drawing: a symbol's children are walked by the same one.
enum class Walker { Paint, Draw, Print };

// The children appear translated by the symbol box's top-left corner.
void RenderSymbol(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy,
                  RenderMode mode, Walker walker) {
    const SymbolGeometry& g = o.as<SymbolGeometry>();
    // A child's coordinates count from the symbol's corner. With dx = 100 and the box at 500, cdx
    // is -400, so a child at 20 is drawn at 420, which is 500 + 20 - 100.
    const int cdx = Word(dx - g.box.left);
    const int cdy = Word(dy - g.box.top);
    switch (walker) {
    case Walker::Paint:
        // No filter is passed down: it is in the coordinates of the outer list, while the children
        // have their own, and the symbol has already passed as a whole.
        PaintObjectList(c, dc, cdx, cdy, mode, g.children, std::nullopt);
        BoxHandles(c, dc, o, dx, dy, mode);
        break;
    case Walker::Draw:
        // drawAll is true because the selection belongs to the symbol; the children's own flags
        // must not hide them.
        DrawObjectList(c, dc, true, cdx, cdy, g.children);
        break;
    case Walker::Print:
        // The children are walked with the same cancel test, so printing can stop in the middle of
        // a symbol.
        PrintObjectList(c, dc, cdx, cdy, g.children);
        break;
    }
}

// The walker matters to symbols alone; the other types draw the same way for all three. A type
// without a case draws nothing.
void Render(const RenderContext& c, platform::Dc& dc, const DrawObject& o, int dx, int dy, RenderMode mode,
            Walker walker) {
    switch (o.type) {
    case ObjectType::Line:
        RenderLine(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Text:
        RenderText(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
        RenderBox(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Arc:
    case ObjectType::Pie:
        RenderArc(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Polygon:
    case ObjectType::Segment:
    case ObjectType::Bezier:
    case ObjectType::OpenCurve:
    case ObjectType::ClosedCurve:
        RenderPointList(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Bitmap:
        RenderBitmap(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Metafile:
        RenderMetafile(c, dc, o, dx, dy, mode);
        break;
    case ObjectType::Symbol:
        RenderSymbol(c, dc, o, dx, dy, mode, walker);
        break;
    }
}

bool PassesFilter(const DrawObject& o, const std::optional<Rect>& filter) {
    if (!filter) {
        return true;
    }
    const Rect b = ObjectBounds(o);
    // Objects just outside the area are let through, because handles reach beyond the box they
    // belong to. Bounds that end at 1000 still pass a filter that starts at 1360, but not one at
    // 1361.
    constexpr int kMargin = 360;
    // Grown in 32 bits so that objects near the coordinate limits are not wrapped away.
    return b.left - kMargin <= filter->right && filter->left <= b.right + kMargin &&
           b.top - kMargin <= filter->bottom && filter->top <= b.bottom + kMargin;
}

} // namespace

void RenderObject(const RenderContext& context, platform::Dc& dc, const DrawObject& object, int dx, int dy,
                  RenderMode mode) {
    // The walker chosen here decides how a symbol's children are walked. An object passed in
    // directly is not subject to the walkers' tests, so a metafile is drawn here even in output
    // mode.
    Render(context, dc, object, dx, dy, mode, mode == RenderMode::Output ? Walker::Draw : Walker::Paint);
}

void PaintObjectList(const RenderContext& context, platform::Dc& dc, int dx, int dy, RenderMode mode,
                     const ObjectList& list, const std::optional<Rect>& filter) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const DrawObject& o = *it;
        // The text being edited is recognised by its address, so editedText must point at the
        // object in the list and not at a copy.
        if (&o == context.editedText || !PassesFilter(o, filter)) {
            continue;
        }
        Render(context, dc, o, dx, dy, mode, Walker::Paint);
    }
}

void DrawObjectList(const RenderContext& context, platform::Dc& dc, bool drawAll, int dx, int dy,
                    const ObjectList& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const DrawObject& o = *it;
        // Metafiles are left out unless the context asks for them to be played, and this also
        // holds for those inside a symbol.
        if ((!drawAll && o.selected == 0) || (o.type == ObjectType::Metafile && !context.playMetafiles)) {
            continue;
        }
        Render(context, dc, o, dx, dy, RenderMode::Output, Walker::Draw);
    }
}

void PrintObjectList(const RenderContext& context, platform::Dc& dc, int dx, int dy, const ObjectList& list,
                     const std::optional<Rect>& filter) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // The callback is optional and is asked before each object, even one the filter then
        // leaves out. What has been printed by then stays, and the caller gets no result to tell
        // it that the walk stopped early.
        if (context.cancelled && context.cancelled()) {
            return;
        }
        if (PassesFilter(*it, filter)) {
            Render(context, dc, *it, dx, dy, RenderMode::Output, Walker::Print);
        }
    }
}

} // namespace quillet::render
