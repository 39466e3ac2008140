/*
 * Gives drawing and library windows their common behaviour as children of the frame's MDI area:
 * title, size, activation, keys and closing. What differs between the kinds comes through virtual
 * methods such as view() and cancelToolDrag(); with a null view, activation does nothing and keys
 * go to QWidget. The focused view and the tool drag are kept in the environment shared by the
 * windows, so they are consulted here before a window acts on them. Closing runs through
 * closeEvent, where m_closing tells whether the save question is still due.
 */
#include "shell/DocumentWindow.h"

#include "shell/AppContext.h"
#include "shell/ClipboardCommands.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "view/DrawingView.h"

#include <QCloseEvent>
#include <QKeyEvent>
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
            // An 800 by 600 viewport gives 600 by 450.
            return client * 3 / 4;
        }
    }
    return {640, 480};
}

void DocumentWindow::closeWithoutAsking() {
    // Set before close(), because closeEvent reads the flag to skip the save question.
    m_closing = true;
    if (QMdiSubWindow* sub = subWindow()) {
        sub->hide();
        sub->close();
    } else {
        close();
    }
}

void DocumentWindow::setActive(bool active) {
    view::ViewEnvironment& environment = app().environment;
    view::DrawingView* shown = view();
    if (!shown) {
        return;
    }
    if (active) {
        environment.focusedView = shown;
        shown->showRulerMarks();
    } else {
        shown->hideRulerMarks();
        // Another window may have been activated first, and focusedView then names its view, which
        // must stay.
        if (environment.focusedView == shown) {
            environment.focusedView = nullptr;
        }
    }
}

void DocumentWindow::keyPressEvent(QKeyEvent* event) {
    view::DrawingView* shown = view();
    if (!shown) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F1:
        frame().dispatchCommand(CommandId::HelpIndex);
        return;
    case Qt::Key_Escape:
        cancelToolDrag();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Scrolling would move the page under the feedback of a drag.
        if (app().environment.toolDrag.active()) {
            app().prompter.beep();
        } else if (event->key() == Qt::Key_PageUp) {
            shown->pageUp();
        } else {
            shown->pageDown();
        }
        return;
    case Qt::Key_Delete:
        frame().acceleratorCommand(CommandId::Clear);
        return;
    case Qt::Key_D:
        // Ctrl+D duplicates the selection; it changes the document, so a tool's drag refuses it.
        if (event->modifiers() == Qt::ControlModifier) {
            if (app().environment.toolDrag.active()) {
                app().prompter.beep();
            } else if (!app().textEdit.isActive() && !isViewLocked()) {
                DuplicateCommand(*shown);
            }
            return;
        }
        // D alone or with other modifiers is left to the base class.
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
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
    // Reached only when the close goes ahead; after Cancel the flag is still false, so the next
    // attempt asks again.
    m_closing = true;
    event->accept();
}

} // namespace quillet::shell
