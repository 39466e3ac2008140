/*
 * Turns a symbol's new members step by step near the origin while r tracks their box, then fits
 * them to the object.
 */
#include "edit/LayoutSymbol.h"

#include "edit/RectangleTransform.h"
#include "edit/TransformObjects.h"
#include "model/DrawObject.h"

namespace quillet::edit {

using model::Rect;
using model::Word;

namespace {

int Width(const Rect& r) {
    return r.right - r.left;
}

int Height(const Rect& r) {
    return r.bottom - r.top;
}

Rect At(const Rect& r, std::int16_t left, std::int16_t top) {
    return {left, top, Word(left + Width(r)), Word(top + Height(r))};
}

} // namespace

void LayoutSymbol(model::DrawObject& symbol) {
    auto& g = symbol.as<model::SymbolGeometry>();
    Rect r = At(g.naturalBox, 0, 0);
    for (const model::ArrangeOperation op : model::OrientationOperations(g.orientation)) {
        TransformObjects(nullptr, g.children, WhichObjects::All, op, r);
        RebaseChildren(g.children);
        // A flip keeps width and height; other operations may change them, and the next step needs
        // the current r.
        if (!model::FlipFlag(op)) {
            r = TransformRect(r, model::Centre(r), op);
        }
    }
    r = At(r, g.box.left, g.box.top);
    if (Width(g.box) == Width(g.layoutBox) && Height(g.box) == Height(g.layoutBox)) {
        g.box = r;
        g.layoutBox = r;
        return;
    }
    // RectangleTransform scales members by the change of the symbol's own box, so the box starts
    // at r. With r 100 wide and old 200, a member's x of 30 becomes 60.
    const Rect old = g.box;
    g.box = r;
    RectangleTransform(symbol, r, old);
}

} // namespace quillet::edit
