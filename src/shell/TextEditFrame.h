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
// elsewhere does.

#include "render/ViewMapping.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <optional>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::view {
class DrawingView;
}

namespace quillet::shell {

// The edit control of the box.
class TextEditControl final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextEditControl(QWidget* parent);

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

    explicit TextEditFrame(QWidget* view);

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

// Opens the box over the object (a Text of the view's document), the caret at the character
// under click (the view's client pixels) when given. An open box is closed first. False when the
// box could not be made; nothing changed then.
bool BeginTextEdit(view::DrawingView& view, model::DrawObject& object,
                   std::optional<render::DevicePoint> click);
// Closes the box, if one is open: a changed text and the box's rectangle (on the grid when the
// object's document snaps) are stored in the object, its old and new areas are invalidated and its
// document is marked changed.
void EndTextEdit();
// Closes the box without storing anything, when it lies in the view (which is going away).
void AbandonTextEditIn(const view::DrawingView& view);
bool IsTextEditActive();
// The object being edited, or null.
const model::DrawObject* EditedTextObject();
// The open box, or null.
TextEditFrame* ActiveTextEditFrame();
// While a text of the document is edited: the object takes the document's current font (found or
// added in its table) and the control shows it; unused fonts are reclaimed.
void ApplyFontToEditedText(model::DrawingDocument& document);

// The Edit menu while a text is edited. Each does nothing (and answers false) without a box.
bool EditCanUndo();
bool EditHasSelection();
void EditUndo();
void EditCut();
void EditCopy();
void EditPaste();
// Only when characters are selected.
void EditClear();

} // namespace quillet::shell
