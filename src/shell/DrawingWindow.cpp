#include "shell/DrawingWindow.h"

#include "edit/ObjectInsertion.h"
#include "edit/Undo.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "shell/FrameWindow.h"
#include "shell/PointerDoubleClick.h"
#include "shell/RecoveryCopies.h"
#include "shell/StyleMenuCommands.h"
#include "shell/ToolPalette.h"
#include "shell/WindowIcons.h"
#include "tools/PointerTool.h"
#include "tools/ToolView.h"
#include "view/DrawingView.h"

#include <QStyle>

namespace quillet::shell {

DrawingWindow::DrawingWindow(FrameWindow& frame, std::unique_ptr<model::DrawingDocument> document)
    : DocumentWindow(frame), m_document(std::move(document)), m_tools(DocumentPointerActions(*this)) {
    setObjectName("Quillet.FrameClass");
    setWindowIcon(DrawingIcon());
    frame.app().shared.openDocuments.add(*m_document);
    m_palette = new ToolPalette(this);
    m_view = new view::DrawingView(*this, frame.app().environment, m_document.get(),
                                   {*m_palette, m_tools, frame.app().textEdit}, this);
    m_view->setObjectName("1");
    setFocusProxy(m_view);
    if (RecoveryCopies* recovery = app().recovery) {
        recovery->add(*this);
    }
}

DrawingWindow::~DrawingWindow() {
    // A drag must not outlive its window: the capture and the program's drag state go with it.
    cancelToolDrag();
    // Closed on purpose: whatever was not saved was given up.
    if (RecoveryCopies* recovery = app().recovery) {
        recovery->remove(*this);
    }
    view::ViewEnvironment& environment = app().environment;
    if (environment.focusedView == m_view) {
        environment.focusedView = nullptr;
    }
    delete m_view;
    m_view = nullptr;
    app().shared.openDocuments.remove(*m_document);
    model::FreeDocumentObjects(*m_document);
}

void DrawingWindow::documentChanged() {
    if (RecoveryCopies* recovery = app().recovery) {
        recovery->changed(*this);
    }
}

bool DrawingWindow::isChanged() const {
    return m_document->modified != 0;
}

int DrawingWindow::undoKind() const {
    return static_cast<int>(edit::UndoKindOf(*m_view));
}

void DrawingWindow::rebuildFonts() {
    model::RebuildFonts(*m_document);
}

void DrawingWindow::documentLoaded() {
    m_view->updateScrollBars();
    m_view->invalidateAll();
    // Reading cleared the count. The drawing may have been read before this window was activated
    // or into it afterwards: either way the marks are shown once while the view has the focus,
    // and the activation's own show is not counted twice.
    if (m_view->isFocusedView() && m_document->rulerMarkShowCount == 0) {
        m_view->showRulerMarks();
    }
}

void DrawingWindow::cancelToolDrag() {
    if (m_view) {
        m_tools.cancel(*m_view);
    }
}

// The palette runs down the left edge, the scroll-bar width plus 33 pixels wide; the view takes the
// rest; both overlap the window's edges by one pixel.
void DrawingWindow::resizeEvent(QResizeEvent* event) {
    // The feedback of a drag is drawn for the view as it was; a new size ends the drag first.
    if (event->size() != event->oldSize()) {
        cancelToolDrag();
    }
    DocumentWindow::resizeEvent(event);
    const int v = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect c = rect();
    m_palette->setGeometry(-1, -1, v + 33, c.bottom() + 1 + 2);
    m_view->setGeometry(v + 31, -1, c.right() + 1 - v - 30, c.bottom() + 1 + 2);
}

} // namespace quillet::shell
