#pragma once
// In-place editing of a Text object: a small box over the object's rectangle in its view, framed
// like a selection with eight handles and resizable through that frame, holding a multi-line edit
// control in the object's screen font. At most one box exists in the program. While it is open the
// view does not paint the object (the box shows it), and the Edit menu's Undo, Cut, Copy, Paste and
// Clear go to the control.
//
// The control takes only what Windows-1252, the object's text encoding, can hold: a typed
// character outside it is refused with a beep; in pasted or dropped text each such character
// becomes a visible '?' (with a beep). Text stops growing at the most bytes an object can hold
// (model::kMaxTextLength). Line breaks are stored as CR LF. Escape ends the edit as a click
// elsewhere does. The edit itself, which opens and closes the box, is InPlaceTextEdit.

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>

namespace quillet::shell {

// The edit control of the box.
class TextEditControl final : public QPlainTextEdit {
    Q_OBJECT
public:
    // escape ends the edit; it is called after the key's own handling is over.
    TextEditControl(QWidget* parent, std::function<void()> escape);

    // The bytes the text takes as an object stores it (a line break is two).
    qsizetype storedLength() const;

    // Undo as everywhere in the program: takes the last edit back and, given again, makes it
    // again. Ctrl+Z in the control does the same. Whether there is anything to take back or make
    // again.
    void toggleUndo();
    bool canToggleUndo() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::function<void()> m_escape;
    bool m_undone = false;   // the last step taken was an undo, so the next one redoes it
    bool m_toggling = false; // the document is changing because of toggleUndo itself
};

// The box: a child of the view (object name "5") whose frame strips, kFrameX by kFrameY pixels,
// surround the control. Dragging a strip resizes the box; the corners' handles size both ways.
class TextEditFrame final : public QWidget {
    Q_OBJECT
public:
    // The thickness of a sizing frame on this screen.
    static constexpr int kFrameX = 4;
    static constexpr int kFrameY = 4;

    // escape is what Escape in the control does.
    TextEditFrame(QWidget* view, std::function<void()> escape);

    TextEditControl& control() const { return *m_control; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum Edge : unsigned { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
    unsigned edgesAt(QPoint p) const;

    TextEditControl* m_control = nullptr;
    unsigned m_dragEdges = 0; // the edges a press on the frame moves; 0 while not resizing
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};

} // namespace quillet::shell
