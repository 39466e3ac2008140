#pragma once
// The drawing view: the child of a drawing or library window that shows one DrawingDocument with
// rulers, grid, objects and selection handles, scrolls over the page with two scroll bars that run
// 0 … 100, and is the view its window's tools work on: it turns each mouse event into a
// tools::MouseMessage and routes it to the palette's active tool (RouteViewMouse), and it answers
// the tools (tools::ToolView) itself.
//
// Its pixels live in a surface (an RGB32 image the size of the client area) that stands for the
// screen: invalidating adds to a pending region; painting erases that region and repaints it into
// the surface; updateNow() does so at once; scrolling moves the surface's pixels and repaints the
// uncovered strip; the widget's paintEvent only copies the surface to the screen (after painting
// what is still pending). Feedback drawn into the surface through a ViewDc stays until drawn again
// or repainted.
//
// Use: a document window creates it with itself as the host, the run's environment, the document
// (or null) and its palette and tools, calls updateScrollBars() once the document is loaded, showRulerMarks()
// / hideRulerMarks() on focus changes (after setting environment.focusedView), pageUp() / pageDown() for its
// PgUp and PgDn keys, and refitViewToPage() after the page size changed. The client area is the widget less
// the scroll bars along its right and bottom edges; device coordinates are client pixels with (0, 0) at the
// widget's top-left corner.
//
// Nothing here fails: a view without a document paints white, ignores scroll-bar updates and
// scroll commands, and its ruler marks do nothing.

#include "edit/UndoRecord.h"
#include "platform/RasterDc.h"
#include "render/ViewMapping.h"
#include "tools/MouseMessage.h"
#include "tools/ToolView.h"
#include "view/Invalidation.h"
#include "view/PixelSurface.h"
#include "view/ScrollArithmetic.h"
#include "view/ViewGeometry.h"
#include "view/ViewHost.h"

#include <QWidget>

#include <array>
#include <memory>

class QScrollBar;

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::tools {
class ToolChoice;
class ToolController;
} // namespace quillet::tools

namespace quillet::view {

struct ViewEnvironment;
class DrawingView;
class TextEditing;

using render::Axis;

// What a view's mouse messages reach and its tools work with beyond the view itself: the window's
// palette and tools, and the run's in-place text edit. Each must outlive the view.
struct ViewTools {
    tools::ToolChoice& palette;
    const tools::ToolController& controller;
    TextEditing& textEdit;
};

// A device context on the view's surface, as a tool takes one to draw feedback: device pixels,
// unclipped but for what the tool clips itself (ClipToDrawingArea). What was drawn is shown when
// the context goes away. Take one per message and let it go before the view paints, scrolls or
// resizes again.
class ViewDc final : public platform::RasterDc {
public:
    explicit ViewDc(DrawingView& view);
    ~ViewDc() override;
    ViewDc(const ViewDc&) = delete;
    ViewDc& operator=(const ViewDc&) = delete;

private:
    DrawingView& m_view;
};

class DrawingView final : public QWidget, public tools::ToolView, private Invalidator {
    Q_OBJECT
public:
    // host and environment must outlive the view; document may be null.
    DrawingView(ViewHost& host, ViewEnvironment& environment, model::DrawingDocument* document,
                ViewTools tools, QWidget* parent = nullptr);
    ~DrawingView() override;

    // The document shown, or null.
    model::DrawingDocument* shownDocument() const { return m_document; }
    // Shows another document (or none). Only re-points the view: the caller then updates the
    // scroll bars and invalidates the view, as a library window does when it shows another symbol.
    void setDocument(model::DrawingDocument* document);

    // model::DocumentView and edit::EditView. document() requires a document to be shown.
    model::DrawingDocument& document() override;
    void invalidateObjectArea(const model::DrawObject& object) override { invalidateObject(object); }
    void invalidateSelectionHandles(const model::Rect& bounds) override { invalidateHandles(bounds); }
    void documentChanged() override;
    edit::UndoRecord& undoRecord() override { return m_undo; }
    platform::Prompter& prompter() override;
    // While a text is edited in place, anywhere in the program, Undo goes to its edit box.
    bool undoTextEdit() override;
    void applyFontToEditedText() override;

    // tools::ToolView, beyond what is below.
    platform::Rect clientRect() const override;
    int pageWidth() const override;
    int pageHeight() const override;
    bool scrollBy(Axis axis, int delta) override { return scrollViewBy(axis, delta); }
    // Queued: the move arrives after the present message, at the cursor's position then, and only
    // while a tool still holds a drag.
    void postMouseMove() override;
    // The view grabs the mouse, so that clicks anywhere reach it until released; an operation
    // that spans several clicks keeps it between them.
    void setCapture(bool captured) override;
    tools::ToolDrag& toolDrag() override;
    void setCursor(tools::CursorKind cursor) override;
    using QWidget::setCursor;
    void selectTool(tools::ToolId tool) override;
    tools::ToolId activeTool() const override;
    void endTextEdit() override;
    bool beginTextEdit(model::DrawObject& object, std::optional<render::DevicePoint> click) override;

    ViewHost& host() const { return m_host; }
    ViewEnvironment& environment() const { return m_environment; }

    // The mapping of the document shown (rulers hidden, origin 0 without one) and the client area.
    render::ViewMapping mapping() const override;
    ViewGeometry viewGeometry() const;
    QSize clientSize() const { return m_surface.size(); }

    // Scrolling.
    // Recomputes visibleWidth and visibleHeight, the scroll ranges and the thumbs; a bar is
    // removed while the visible extent exceeds the page. Called on every resize.
    void updateScrollBars();
    // A scroll bar message: finishes a text edit, then scrolls by the code's delta; position is
    // the thumb's new position for ThumbPosition. Thumb tracking and the other codes move nothing.
    void scrollCommand(Axis axis, ScrollCode code, int position = 0);
    // Moves the origin by delta LogicalUnits, kept on the page; true when it moved. The pixels
    // move and only the uncovered strip is repainted, before this returns.
    bool scrollViewBy(Axis axis, int delta);
    // Moves the drawing area's pixels by −dx, −dy and repaints what was uncovered and the rulers
    // at once.
    void scrollViewPixels(int dx, int dy);
    // After the page size changed: the scroll bars again, the origin brought back onto the page,
    // everything repainted.
    void refitViewToPage();
    // The PgUp and PgDn keys of the window: a vertical page up or down.
    void pageUp() { scrollCommand(Axis::Vertical, ScrollCode::PageUp); }
    void pageDown() { scrollCommand(Axis::Vertical, ScrollCode::PageDown); }
    QScrollBar* scrollBar(Axis axis) const { return m_bars[index(axis)]; }

    // Invalidation, in client pixels; repainted on the next paint or updateNow().
    void invalidateRect(const QRect& device);
    void invalidateRect(const platform::Rect& device) override;
    bool covers(const platform::Rect& device) const override;
    void invalidateAll();
    void updateNow() override;
    void invalidateHandle(model::Point point);
    void invalidateHandles(const model::Rect& rect);
    void invalidateArea(model::Point a, model::Point b) override;
    void invalidateObject(const model::DrawObject& object);
    void invalidateObjectHandles(const model::DrawObject& object) override;
    // The area waiting to be repainted.
    QRegion pendingRegion() const { return m_surface.pending(); }

    // Ruler position marks, counted: drawn when the count becomes 1, removed when it becomes 0;
    // pending painting is done first. Nothing without a document.
    void showRulerMarks() override;
    void hideRulerMarks() override;
    bool isFocusedView() const;

    // Feedback straight into the surface.
    std::unique_ptr<platform::Dc> feedbackDc() override { return std::make_unique<ViewDc>(*this); }
    // The pixels as the screen shows them (once painted).
    const QImage& surface() const { return m_surface.image(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ViewDc;
    static constexpr int kThumbRange = 100; // scroll bars run 0 … 100: a percentage of the span
    static constexpr std::size_t index(Axis axis) { return static_cast<std::size_t>(axis); }

    // Places the scroll bars as they are shown and sizes the surface to the client area.
    void layoutBars();
    // Paints the pending region into the surface; returns it.
    QRegion paintPending();
    bool rulersPending() const;
    void drawRulerMarksNow();
    void onBarAction(Axis axis, int action);
    void onThumbReleased(Axis axis);
    void scrollWindow(int dx, int dy, const platform::Rect& rect);
    void routeMouse(tools::MouseEvent kind, const QMouseEvent& event);
    void wheel(const QWheelEvent& event);
    int pageExtent(Axis axis) const;

    ViewHost& m_host;
    ViewEnvironment& m_environment;
    ViewTools m_tools;
    edit::UndoRecord m_undo;
    model::DrawingDocument* m_document;
    PixelSurface m_surface;
    std::array<QScrollBar*, 2> m_bars{};
    std::array<bool, 2> m_barShown{true, true};
    std::array<int, 2> m_wheelRemainder{}; // angle not yet turned into lines, per axis
};

} // namespace quillet::view
