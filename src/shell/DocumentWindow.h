#pragma once
// What drawing and library windows have in common for the frame and the file commands: their
// kind, the document their view shows, the path they were opened from or saved to, their title
// and the save question's notion of "changed".

#include <QWidget>

#include <string>

class QMdiSubWindow;

namespace quillet::model {
class DrawingDocument;
}
namespace quillet::view {
class DrawingView;
}

namespace quillet::shell {

enum class WindowKind { Drawing = 0, Library = 1 };

class FrameWindow;
struct AppContext;

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(FrameWindow& frame);

    FrameWindow& frame() const { return m_frame; }
    // The run's values; unlike the frame they outlive every window, also while the frame is
    // being destroyed.
    AppContext& app() const { return m_app; }

    virtual WindowKind kind() const = 0;
    // The document the view shows (a library window: the symbol shown), or null.
    virtual model::DrawingDocument* viewDocument() = 0;
    virtual view::DrawingView* view() = 0;
    // The answer to the view's lock question: never for a drawing window.
    virtual bool isViewLocked() const = 0;
    // Whether closing must ask the save question.
    virtual bool isChanged() const = 0;
    // The kind of change that Undo would take back; 0 when there is nothing to undo.
    virtual int undoKind() const { return 0; }
    // Told by the frame when the window becomes or stops being the active one: the ruler marks of
    // its view are shown while it has the focus.
    virtual void setActive(bool active);
    // Takes back the operation a tool of this window has under way, if any (as Escape does).
    virtual void cancelToolDrag() {}

    // The stored path: empty until the document was opened from or saved to a file.
    const std::string& path() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }
    std::string title() const;
    void setTitle(const std::string& title);
    // The path, or the title while untitled.
    std::string documentName() const { return m_path.empty() ? title() : m_path; }

    // The MDI window that holds this one.
    QMdiSubWindow* subWindow() const;
    // Closes and destroys the window; the save question has been asked already.
    void closeWithoutAsking();
    // True once the window is on its way out (its close was accepted): links no longer reach it.
    bool isClosing() const { return m_closing; }

    // Three quarters of the frame's client area: the size of a new window that is not maximized
    // and of each window that Cascade lays out.
    QSize sizeHint() const override;

protected:
    // Closing the window any other way (its close button, the system menu) asks the save
    // question first. Any tool operation under way, in any window, is taken back before: the
    // question holds the mouse, and the window may go.
    void closeEvent(QCloseEvent* event) override;
    // F1 (help), Escape (takes a tool's drag back), PgUp and PgDn (the view's vertical page up and
    // down), Delete (Clear) and Ctrl+D (Duplicate), as the window's view has them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    FrameWindow& m_frame;
    AppContext& m_app;
    std::string m_path;
    bool m_closing = false;
};

} // namespace quillet::shell
