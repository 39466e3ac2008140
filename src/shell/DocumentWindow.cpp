#include "shell/DocumentWindow.h"

#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quillet::shell {

DocumentWindow::DocumentWindow(FrameWindow& frame) : m_frame(frame), m_app(frame.app()) {}

QMdiSubWindow* DocumentWindow::subWindow() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            return sub;
        }
    }
    return nullptr;
}

std::string DocumentWindow::title() const {
    return windowTitle().toStdString();
}

void DocumentWindow::setTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    setWindowTitle(text);
    if (QMdiSubWindow* sub = subWindow()) {
        sub->setWindowTitle(text);
    }
}

QSize DocumentWindow::sizeHint() const {
    if (const QMdiArea* area = m_frame.mdiArea()) {
        const QSize client = area->viewport()->size();
        if (!client.isEmpty()) {
            return client * 3 / 4;
        }
    }
    return {640, 480};
}

void DocumentWindow::closeWithoutAsking() {
    m_closing = true;
    if (QMdiSubWindow* sub = subWindow()) {
        sub->hide();
        sub->close();
    } else {
        close();
    }
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (m_frame.app().printing) {
        event->ignore();
        return;
    }
    m_frame.cancelToolDrags();
    if (!m_closing && SaveChangesPrompt(m_frame, *this) == platform::PromptAnswer::Cancel) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
}

} // namespace quillet::shell
