/*
 * Adapts one drawing view to the interface that tools and editing operations work against.
 * Drawing, invalidation, scrolling, capture and the cursor go to the view, the choice of tool to
 * the palette, the page size to the environment and in-place text to the text editor, so the only
 * state of its own is the undo record. On the way it translates the tools' axes and cursor kinds
 * into those of the view and of Qt. A requested mouse move is the one call that is deferred: it
 * comes back to the view later as an ordinary Qt event.
 */
#include "shell/DrawingToolView.h"

#include "shell/ToolIcons.h"
#include "shell/ToolPalette.h"
#include "tools/Tool.h"
#include "view/DrawingView.h"
#include "view/TextEditing.h"
#include "view/ViewEnvironment.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace quillet::shell {

namespace {

Qt::CursorShape Shape(tools::CursorKind cursor) {
    switch (cursor) {
    case tools::CursorKind::Arrow:
        return Qt::ArrowCursor;
    case tools::CursorKind::Cross:
        return Qt::CrossCursor;
    case tools::CursorKind::SizeNwse:
        // Qt's forward diagonal cursor joins the top left and bottom right corners, its backward
        // one the other two.
        return Qt::SizeFDiagCursor;
    case tools::CursorKind::SizeNesw:
        return Qt::SizeBDiagCursor;
    case tools::CursorKind::SizeNs:
        return Qt::SizeVerCursor;
    case tools::CursorKind::SizeWe:
        return Qt::SizeHorCursor;
    // Qt has no stock shape for this kind. setCursor deals with it before calling here, and the
    // plain arrow below is only the fallback.
    case tools::CursorKind::ArrowHandle:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

DrawingToolView::DrawingToolView(view::DrawingView& view, ToolPalette& palette,
                                 view::ViewEnvironment& environment, platform::Prompter& prompter,
                                 view::TextEditing& textEdit)
    : m_view(view), m_palette(palette), m_environment(environment), m_prompter(prompter),
      m_textEdit(textEdit) {}

model::DrawingDocument& DrawingToolView::document() {
    return m_view.document();
}

void DrawingToolView::invalidateObjectArea(const model::DrawObject& object) {
    m_view.invalidateObject(object);
}

void DrawingToolView::invalidateSelectionHandles(const model::Rect& bounds) {
    m_view.invalidateHandles(bounds);
}

void DrawingToolView::documentChanged() {
    m_view.documentChanged();
}

void DrawingToolView::invalidateObjectHandles(const model::DrawObject& object) {
    m_view.invalidateObjectHandles(object);
}

void DrawingToolView::invalidateArea(model::Point a, model::Point b) {
    m_view.invalidateArea(a, b);
}

render::ViewMapping DrawingToolView::mapping() const {
    return m_view.mapping();
}

platform::Rect DrawingToolView::clientRect() const {
    const QSize size = m_view.clientSize();
    return {0, 0, size.width(), size.height()};
}

int DrawingToolView::pageWidth() const {
    return m_environment.PageWidth();
}

int DrawingToolView::pageHeight() const {
    return m_environment.PageHeight();
}

std::unique_ptr<platform::Dc> DrawingToolView::feedbackDc() {
    return m_view.feedbackDc();
}

void DrawingToolView::updateNow() {
    m_view.updateNow();
}

bool DrawingToolView::scrollBy(tools::ScrollAxis axis, int delta) {
    return m_view.scrollViewBy(
        axis == tools::ScrollAxis::Horizontal ? view::Axis::Horizontal : view::Axis::Vertical, delta);
}

void DrawingToolView::postMouseMove() {
    // The view is the timer's context and is held by a QPointer, while this adapter is not
    // captured, so the callback does not depend on the adapter still existing when it runs.
    QTimer::singleShot(0, &m_view, [view = QPointer<view::DrawingView>(&m_view)] {
        // The drag may have ended between the request and this call; a move sent then would reach
        // the view with no operation to continue.
        if (!view || !tools::ToolDragActive()) {
            return;
        }
        const QPointF global = QCursor::pos();
        const QPointF local = view->mapFromGlobal(global);
        // A move has no button of its own, hence NoButton, but the left button is reported as held
        // whatever its real state. The modifiers are read now rather than when the move was
        // requested.
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton,
                         QGuiApplication::queryKeyboardModifiers());
        // sendEvent delivers before it returns, which is why the event can live on the stack.
        QCoreApplication::sendEvent(view, &move);
    });
}

void DrawingToolView::setCapture(bool captured) {
    if (captured) {
        m_view.grabMouse();
    } else {
        m_view.releaseMouse();
    }
}

void DrawingToolView::setCursor(tools::CursorKind cursor) {
    if (cursor == tools::CursorKind::ArrowHandle) {
        m_view.setCursor(ArrowHandleCursor());
    } else {
        m_view.setCursor(Shape(cursor));
    }
}

void DrawingToolView::hideRulerMarks() {
    m_view.hideRulerMarks();
}

void DrawingToolView::showRulerMarks() {
    m_view.showRulerMarks();
}

void DrawingToolView::selectTool(tools::ToolId tool) {
    m_palette.selectTool(tool);
}

tools::ToolId DrawingToolView::activeTool() const {
    return m_palette.activeTool();
}

bool DrawingToolView::undoTextEdit() {
    return m_textEdit.undo();
}

void DrawingToolView::endTextEdit() {
    m_textEdit.end();
}

bool DrawingToolView::beginTextEdit(model::DrawObject& object, std::optional<render::DevicePoint> click) {
    return m_textEdit.begin(m_view, object, click);
}

} // namespace quillet::shell
