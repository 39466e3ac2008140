// The drawing view as its tools see it: the mouse events turned into the tools' messages and
// routed to the active tool, and the view's answers to the tools (tools::ToolView).
#include "view/DrawingView.h"

#include "tools/MouseRouting.h"
#include "tools/ToolChoice.h"
#include "tools/ToolController.h"
#include "view/TextEditing.h"
#include "view/ToolCursors.h"
#include "view/ViewEnvironment.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace quillet::view {

namespace {

// The message a button's event makes; the middle button means nothing to the tools.
std::optional<tools::MouseEvent> ButtonEvent(Qt::MouseButton button, tools::MouseEvent left,
                                             tools::MouseEvent right) {
    switch (button) {
    case Qt::LeftButton:
        return left;
    case Qt::RightButton:
        return right;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- mouse ----

void DrawingView::routeMouse(tools::MouseEvent kind, const QMouseEvent& event) {
    // A locked window drops the event before anything else happens, so neither the focus change
    // nor any tool sees it, and that includes the moves and releases of a drag already begun.
    if (m_host.isViewLocked()) {
        return;
    }
    if (kind == tools::MouseEvent::LeftDown) {
        // The press gives the view the keyboard focus unless it is already within its window.
        QWidget* window = parentWidget() ? parentWidget() : this;
        // If no widget of the program has the focus, this is null, which is neither the window nor
        // inside it, so the view takes the focus. A widget elsewhere in the same window keeps it.
        QWidget* focus = QApplication::focusWidget();
        if (focus != window && !window->isAncestorOf(focus)) {
            setFocus(Qt::MouseFocusReason);
        }
    }
    const QPoint p = event.position().toPoint();
    // On a release Qt leaves the released button out of buttons(), so the last flag is false for
    // LeftUp and true for LeftDown.
    const tools::MouseMessage message{kind,
                                      {p.x(), p.y()},
                                      event.modifiers().testFlag(Qt::ShiftModifier),
                                      event.modifiers().testFlag(Qt::ControlModifier),
                                      event.buttons().testFlag(Qt::LeftButton)};
    tools::RouteViewMouse(*this, m_tools.controller, message);
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
    using tools::MouseEvent;
    if (const auto kind = ButtonEvent(event->button(), MouseEvent::LeftDown, MouseEvent::RightDown)) {
        routeMouse(*kind, *event);
    }
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
    using tools::MouseEvent;
    if (const auto kind = ButtonEvent(event->button(), MouseEvent::LeftUp, MouseEvent::RightUp)) {
        routeMouse(*kind, *event);
    }
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* event) {
    using tools::MouseEvent;
    // Qt sends the second press of a double click here instead of to mousePressEvent, so the tools
    // get no second LeftDown and routeMouse skips its focus step.
    if (const auto kind =
            ButtonEvent(event->button(), MouseEvent::LeftDoubleClick, MouseEvent::RightDoubleClick)) {
        routeMouse(*kind, *event);
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    routeMouse(tools::MouseEvent::Move, *event);
}

// ---- what the tools ask of the view ----

platform::Prompter& DrawingView::prompter() {
    return m_environment.prompter;
}

bool DrawingView::undoTextEdit() {
    return m_tools.textEdit.undo();
}

void DrawingView::applyFontToEditedText() {
    // A document must be shown before this is called, because document() requires one.
    m_tools.textEdit.applyFont(document());
}

platform::Rect DrawingView::clientRect() const {
    // Right and bottom are the width and height, one past the last pixel: a 640 by 480 client area
    // gives {0, 0, 640, 480}.
    const QSize size = clientSize();
    return {0, 0, size.width(), size.height()};
}

int DrawingView::pageWidth() const {
    return m_environment.PageWidth();
}

int DrawingView::pageHeight() const {
    return m_environment.PageHeight();
}

void DrawingView::postMouseMove() {
    // The drag is tested when the timer fires, not when the move is posted, so a drag that ended
    // in between yields no move.
    QTimer::singleShot(0, this, [view = QPointer<DrawingView>(this)] {
        if (!view || !view->toolDrag().active()) {
            return;
        }
        const QPointF global = QCursor::pos();
        const QPointF local = view->mapFromGlobal(global);
        // The left button is given as held without asking for its real state, so the tool sees the
        // move as part of a drag even between clicks.
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton,
                         QGuiApplication::queryKeyboardModifiers());
        // Delivery is immediate and goes through mouseMoveEvent and routeMouse, so the lock test
        // applies here too. The event can live on the stack because sendEvent does not take
        // ownership.
        QCoreApplication::sendEvent(view, &move);
    });
}

void DrawingView::setCapture(bool captured) {
    if (captured) {
        grabMouse();
    } else {
        releaseMouse();
    }
}

tools::ToolDrag& DrawingView::toolDrag() {
    // The drag belongs to the environment, so views that share an environment share one drag.
    return m_environment.toolDrag;
}

void DrawingView::setCursor(tools::CursorKind cursor) {
    QWidget::setCursor(ToolCursor(cursor));
}

void DrawingView::selectTool(tools::ToolId tool) {
    m_tools.palette.selectTool(tool);
}

tools::ToolId DrawingView::activeTool() const {
    return m_tools.palette.activeTool();
}

void DrawingView::endTextEdit() {
    m_tools.textEdit.end();
}

bool DrawingView::beginTextEdit(model::DrawObject& object, std::optional<render::DevicePoint> click) {
    return m_tools.textEdit.begin(*this, object, click);
}

} // namespace quillet::view
