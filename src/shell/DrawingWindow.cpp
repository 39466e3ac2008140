#include "shell/DrawingWindow.h"

#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "shell/FrameWindow.h"
#include "view/DrawingView.h"

#include <QKeyEvent>
#include <QStyle>

namespace quillet::shell {

DrawingWindow::DrawingWindow(FrameWindow& frame, std::unique_ptr<model::DrawingDocument> document)
    : DocumentWindow(frame), m_document(std::move(document)) {
    setObjectName("Quillet.FrameClass");
    frame.app().shared.openDocuments.add(*m_document);
    // The tool palette joins with the tools; until then its place along the left edge is empty.
    m_palette = new QWidget(this);
    m_palette->setObjectName("2");
    m_palette->setAutoFillBackground(true);
    m_palette->setPalette(QPalette(Qt::white));
    m_view = new view::DrawingView(*this, frame.app().environment, m_document.get(), this);
    m_view->setObjectName("1");
    setFocusProxy(m_view);
    resize(640, 480);
}

DrawingWindow::~DrawingWindow() {
    view::ViewEnvironment& environment = app().environment;
    if (environment.focusedView == m_view) {
        environment.focusedView = nullptr;
    }
    delete m_view;
    m_view = nullptr;
    app().shared.openDocuments.remove(*m_document);
    model::FreeDocumentObjects(*m_document);
}

bool DrawingWindow::isChanged() const {
    return m_document->modified != 0;
}

void DrawingWindow::rebuildFonts() {
    model::RebuildFonts(*m_document);
}

void DrawingWindow::documentLoaded() {
    m_view->updateScrollBars();
    m_view->invalidateAll();
    m_view->showRulerMarks();
}

void DrawingWindow::setActive(bool active) {
    view::ViewEnvironment& environment = frame().app().environment;
    if (active) {
        environment.focusedView = m_view;
        m_view->showRulerMarks();
    } else {
        m_view->hideRulerMarks();
        if (environment.focusedView == m_view) {
            environment.focusedView = nullptr;
        }
    }
}

// The palette runs down the left edge, the scroll-bar width plus 33 pixels wide; the view takes the
// rest; both overlap the window's edges by one pixel.
void DrawingWindow::resizeEvent(QResizeEvent* event) {
    DocumentWindow::resizeEvent(event);
    const int v = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect c = rect();
    m_palette->setGeometry(-1, -1, v + 33, c.bottom() + 1 + 2);
    m_view->setGeometry(v + 31, -1, c.right() + 1 - v - 30, c.bottom() + 1 + 2);
}

void DrawingWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F1:
        frame().dispatchCommand(CommandId::HelpIndex);
        return;
    case Qt::Key_PageUp:
        m_view->pageUp();
        return;
    case Qt::Key_PageDown:
        m_view->pageDown();
        return;
    default:
        break;
    }
    // Delete (clear) and Ctrl+D (duplicate) reach the selection commands once they exist.
    DocumentWindow::keyPressEvent(event);
}

} // namespace quillet::shell
