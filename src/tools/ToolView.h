#pragma once
// What the tools need of the view they work in, beyond the editing operations: the mapping and
// client area, a device context for feedback drawn straight onto the screen pixels, scrolling,
// the mouse capture, the cursor, the ruler marks, the window's palette and the in-place text edit.
// The drawing view implements it, so the tools never see a widget.

#include "edit/EditView.h"
#include "platform/Dc.h"
#include "render/ViewMapping.h"
#include "tools/ToolDrag.h"
#include "tools/ToolId.h"

#include <memory>
#include <optional>

namespace quillet::tools {

enum class CursorKind {
    Arrow,
    Cross,
    SizeNwse, // handles 1 and 7
    SizeNesw, // handles 2 and 6
    SizeNs,   // handles 3 and 8
    SizeWe,   // handles 4 and 5
    ArrowHandle,
};

using render::Axis;

class ToolView : public edit::EditView {
public:
    virtual render::ViewMapping mapping() const = 0;
    // The client area in device pixels: (0, 0) to its width and height.
    virtual platform::Rect clientRect() const = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
    // A context on the view's pixels for feedback (rubber bands, handles); what is drawn shows
    // when the context goes away. Unclipped: a tool clips it to the drawing area itself.
    virtual std::unique_ptr<platform::Dc> feedbackDc() = 0;
    // The view's paint of everything pending, at once.
    virtual void updateNow() = 0;
    // Moves the origin by delta LogicalUnits along the axis; true when it moved.
    virtual bool scrollBy(Axis axis, int delta) = 0;
    // Posts a mouse move at the cursor's present position, with the left button held.
    virtual void postMouseMove() = 0;
    virtual void setCapture(bool captured) = 0;
    // The run's one record of whether a tool holds the capture: a tool sets it for as long as it
    // holds the mouse for an operation.
    virtual ToolDrag& toolDrag() = 0;
    virtual void setCursor(CursorKind cursor) = 0;
    virtual void hideRulerMarks() = 0;
    virtual void showRulerMarks() = 0;
    // Makes the tool the active one of the window's palette.
    virtual void selectTool(ToolId tool) = 0;
    virtual ToolId activeTool() const = 0;
    // Ends an in-place text edit, if one is going on.
    virtual void endTextEdit() {}
    // Opens the in-place edit box over a Text object of the view's document, with the caret at the
    // character under click (client pixels) when one is given. False when no box was opened; the
    // object is then unchanged.
    virtual bool beginTextEdit(model::DrawObject& object, std::optional<render::DevicePoint> click) {
        static_cast<void>(object), static_cast<void>(click);
        return false;
    }
};

} // namespace quillet::tools
