/*
 * Applies one quarter turn or mirror to a list of objects by reducing the operation and centre to
 * integer coefficients and passing each object's geometry through them. TransformObjects hands
 * each object to TransformObject, which changes it according to its geometry; a symbol goes to
 * TransformSymbol, which calls TransformObjects again for its children, so nested symbols recurse.
 * The count of bitmaps left unturned is summed on the way back up. TransformPoint states the same
 * mapping directly, so its formulas and those in Turn must change together.
 */
#include "edit/TransformObjects.h"

#include "edit/EditView.h"
#include "model/DeviceBitmapMirror.h"
#include "model/DrawObject.h"
#include "model/ObjectOffset.h"
#include "model/ObjectOperations.h"

#include <type_traits>
#include <utility>

namespace quillet::edit {

using model::ArrangeOperation;
using model::DrawObject;
using model::Point;
using model::Rect;
using model::Word;

Point TransformPoint(Point p, Point centre, ArrangeOperation op) {
    const bool c = model::DirectionFlag(op);
    if (model::FlipFlag(op)) {
        return c ? Point{p.x, Word(2 * centre.y - p.y)} : Point{Word(2 * centre.x - p.x), p.y};
    }
    const int s = c ? 1 : -1;
    // About centre (10, 10) the point (13, 10) goes to (10, 13) with s = 1 and to (10, 7) with s =
    // -1.
    return {Word(centre.x + s * (centre.y - p.y)), Word(centre.y + s * (p.x - centre.x))};
}

Rect TransformRect(const Rect& r, Point centre, ArrangeOperation op) {
    // Two opposite corners are enough for a quarter turn, but they can change roles: (0, 0, 4, 2)
    // about (2, 1) with s = 1 gives (3, -1) and (1, 3), put in order as (1, -1, 3, 3).
    return model::NormalisedBox(TransformPoint({r.left, r.top}, centre, op),
                                TransformPoint({r.right, r.bottom}, centre, op));
}

namespace {

// TransformPoint for one operation and centre as the map it is, x' = ox + xx x + xy y and
// y' = oy + yx x + yy y, worked out once for every point it moves (the same integers, exactly).
struct Turn {
    // Kept beside the coefficients because symbols, bitmaps and the arc's exchange need the
    // operation itself, not only the map.
    ArrangeOperation op;
    Point centre;
    // The defaults are the identity, so a mirror sets only the axis it changes.
    int ox = 0, xx = 1, xy = 0;
    int oy = 0, yx = 0, yy = 1;

    Turn(ArrangeOperation operation, Point c) : op(operation), centre(c) {
        const bool d = model::DirectionFlag(op);
        if (model::FlipFlag(op)) {
            if (d) {
                oy = 2 * c.y;
                yy = -1;
            } else {
                ox = 2 * c.x;
                xx = -1;
            }
            return;
        }
        const int s = d ? 1 : -1;
        // The rotation multiplied out: centre (10, 20) with s = 1 gives x' = 30 - y and y' = 10 +
        // x, taking (13, 20) to (10, 23).
        ox = c.x + s * c.y;
        xx = 0;
        xy = -s;
        oy = c.y - s * c.x;
        yx = s;
        yy = 0;
    }

    Point operator()(Point p) const {
        return {Word(ox + xx * p.x + xy * p.y), Word(oy + yx * p.x + yy * p.y)};
    }
    Rect box(const Rect& r) const {
        return model::NormalisedBox((*this)({r.left, r.top}), (*this)({r.right, r.bottom}));
    }
};

Rect AtOrigin(const Rect& r) {
    return {0, 0, Word(r.right - r.left), Word(r.bottom - r.top)};
}

std::size_t TransformSymbol(model::SymbolGeometry& g, const Turn& turn) {
    // Must run before g.box changes, since the children turn about the old box's extent. They get
    // no view because their coordinates are relative to the symbol, whose whole area the caller
    // invalidates.
    const std::size_t unturned =
        TransformObjects(nullptr, g.children, WhichObjects::All, turn.op, AtOrigin(g.box));
    // A turn can leave the children off the origin: children filling a 100 by 40 box turn about
    // (50, 20) into (30, -30, 70, 70) and are shifted by (-30, 30).
    RebaseChildren(g.children);
    g.box = turn.box(g.box);
    g.layoutBox = g.box;
    g.orientation = model::OrientationTable(g.orientation, turn.op);
    return unturned;
}

// Returns the number of bitmaps whose pixels stayed as they were.
std::size_t TransformObject(DrawObject& object, const Turn& turn) {
    return model::VisitGeometry(object, [&](auto& g) -> std::size_t {
        using G = std::remove_cvref_t<decltype(g)>;
        const bool flip = model::FlipFlag(turn.op);
        if constexpr (std::is_same_v<G, model::LineGeometry>) {
            g.p1 = turn(g.p1);
            g.p2 = turn(g.p2);
        } else if constexpr (std::is_same_v<G, model::ArcGeometry>) {
            g.box = turn.box(g.box);
            g.start = turn(g.start);
            g.end = turn(g.end);
            // A mirror reverses the sense in which start leads to end, while a rotation keeps it.
            if (flip) {
                std::swap(g.start, g.end);
            }
        } else if constexpr (std::is_same_v<G, model::PointListGeometry>) {
            for (Point& p : g.points) {
                p = turn(p);
            }
            g.box = turn.box(g.box);
        } else if constexpr (std::is_same_v<G, model::BitmapGeometry>) {
            g.box = turn.box(g.box);
            if (!flip) {
                return 1;
            }
            // A bitmap whose bits do not add up keeps them; its box still moves.
            model::MirrorDeviceBitmap(g.bitmap, model::DirectionFlag(turn.op)
                                                    ? model::MirrorDirection::TopToBottom
                                                    : model::MirrorDirection::LeftToRight);
        } else if constexpr (std::is_same_v<G, model::SymbolGeometry>) {
            return TransformSymbol(g, turn);
        } else {
            // Text, Rectangle, RoundedRect, Circle and Metafile: their box alone.
            g.box = turn.box(g.box);
        }
        return 0;
    });
}

} // namespace

std::size_t TransformObjects(EditView* view, model::ObjectList& list, WhichObjects which, ArrangeOperation op,
                             const Rect& around) {
    const Turn turn{op, model::Centre(around)};
    std::size_t unturned = 0;
    for (DrawObject& object : list) {
        if (which == WhichObjects::Selected && object.selected == 0) {
            continue;
        }
        // Covers the place the object leaves; the call after the transform covers where it
        // arrives.
        if (view) {
            view->invalidateObjectArea(object);
        }
        unturned += TransformObject(object, turn);
        if (view) {
            view->invalidateObjectArea(object);
        }
    }
    return unturned;
}

void RebaseChildren(model::ObjectList& list) {
    if (list.empty()) {
        return;
    }
    // Measured once before anything moves, so every object gets the same shift and their relative
    // positions hold.
    const Rect bounds = model::ObjectListBounds(list);
    if (bounds.left == 0 && bounds.top == 0) {
        return;
    }
    for (DrawObject& object : list) {
        model::OffsetObject(object, -bounds.left, -bounds.top);
    }
}

} // namespace quillet::edit
