#pragma once
// The Pointer tool: selects objects by click, Shift-click, repeated clicks through a stack and
// marquee; moves the selection within the page; resizes through the eight handles (Shift keeps
// the proportions); drags a line's end, an arc's radial point or a polygon's vertex. Feedback is
// a dotted XOR rectangle or inverting bands drawn onto the view's pixels, never a repaint of
// the objects.

#include "model/Geometry.h"
#include "render/ViewMapping.h"
#include "tools/Tool.h"
#include "tools/ToolView.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::tools {

// What lies under the mouse: a handle of a bounding rectangle (1 to 8, in the order of
// render::HandlePositions), a line's end, an arc's radial point or a polygon vertex.
enum class HandleCode : std::uint8_t {
    None = 0,
    TopLeft = 1,
    TopRight = 2,
    TopMiddle = 3,
    LeftMiddle = 4,
    RightMiddle = 5,
    BottomLeft = 6,
    BottomRight = 7,
    BottomMiddle = 8,
    LineEnd = 9,
    Radial = 10,
    Vertex = 11,
};

CursorKind CursorOf(HandleCode code);

// Whether a press at the logical point hits the object: a Line near its pixels (8 × 8 pixel
// boxes at 96 pixels per inch), a Text inside its box, anything else inside its box grown by
// its pen (at least 45 units on every side), all edges included.
bool ObjectHit(const model::DrawingDocument& document, const render::ViewMapping& mapping,
               const model::DrawObject& object, model::Point p);

// The object a press at p selects: the first hit behind the last selected object, else the
// first hit from the front; null when nothing is hit.
model::DrawObject* FindObjectAt(model::DrawingDocument& document, const render::ViewMapping& mapping,
                                model::Point p);

// Adds to the selection every object the marquee (normalised, LogicalUnits) touches, with the
// members of their groups.
void SelectByRectangle(ToolView& view, const model::Rect& marquee);

class PointerTool final : public Tool {
public:
    enum class State { Idle, Marquee, MoveResize, LineEndDrag, RadialDrag, VertexDrag };

    // Double-click actions on the single selected object; an empty one does nothing. The style
    // dialogs and in-place text editing plug in here.
    struct DoubleClickActions {
        std::function<void(ToolView&, model::DrawObject&)> lineEndings; // Line
        std::function<void(ToolView&, model::DrawObject&)> fill;        // closed shapes but polygons
        std::function<void(ToolView&, model::DrawObject&)> polygonType; // Polygon, Segment, Bezier
        std::function<void(ToolView&, model::DrawObject&, render::DevicePoint)> editText; // Text
    };

    PointerTool() = default;
    explicit PointerTool(DoubleClickActions actions) : m_actions(std::move(actions)) {}

    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    void leftUp(ToolView& view, const ToolPoints& p) override;
    void leftDoubleClick(ToolView& view, const ToolPoints& p) override;
    // The undo record stays as the press made it, as after a release that moved nothing.
    void cancel(ToolView& view) override;

    State state() const { return m_state; }
    HandleCode hoverCode() const { return m_hover.code; }

private:
    struct Hover {
        HandleCode code = HandleCode::None;
        bool groupHandle = false;
        model::DrawObject* object = nullptr;
        int pointIndex = 0; // line end 1 or 2; radial 0 start, 1 end; vertex 0-based
    };

    Hover findHandle(ToolView& view, model::Point p) const;
    void pressOnHandle(ToolView& view, model::Point p);
    void pressElsewhere(ToolView& view, const ToolPoints& p);
    void beginDrag(ToolView& view, State state);
    void beginMove(ToolView& view, model::Point p, const model::Rect& rect, model::DrawObject* object);
    void endDrag(ToolView& view);

    void dragRectangle(ToolView& view, const ToolPoints& p);
    model::Point rectangleDragPoint(const model::Rect& d, const ToolPoints& p) const;
    model::Point moveRectangleOnPage(ToolView& view, model::Rect& d, model::Point p) const;
    void finishMoveResize(ToolView& view);
    void dragLineEnd(ToolView& view, const ToolPoints& p);
    void dragRadial(ToolView& view, const ToolPoints& p);
    void dragVertex(ToolView& view, const ToolPoints& p);

    // Feedback, each drawn twice to erase it.
    void drawFeedbackRectangle(ToolView& view, const model::Rect& r) const;
    void drawLineBands(ToolView& view) const;
    void drawRadialBands(ToolView& view) const;
    void drawBand(ToolView& view, model::Point a, model::Point b) const;

    DoubleClickActions m_actions;
    State m_state = State::Idle;
    Hover m_hover;
    HandleCode m_code = HandleCode::None;  // the handle of the operation under way; None = move
    model::DrawObject* m_object = nullptr; // the object the operation changes; null = selection
    model::Point m_press;
    model::Point m_current;
    bool m_feedbackShown = false;

    // Line end, radial and vertex drags.
    int m_pointIndex = 0;
    model::Point m_fixed;
    model::Point m_moving;
    model::Point m_centre;
    model::Point m_neighbours[2];
    int m_neighbourCount = 0;
};

} // namespace quillet::tools
