/*
 * Runs the edit of a Text object in a box laid over it: begin() turns the object's logical
 * rectangle and Windows-1252 text into a frame and a control, and end() turns both back and stores
 * them. The box, view and object pointers are the whole state of an edit, and forget() clears them
 * together. end() needs the view and the object still alive, while abandonIn() drops the edit
 * without touching the object. In between, commands act on the control; applyFont() also changes
 * the object at once.
 */
#include "shell/InPlaceTextEdit.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "model/Windows1252.h"
#include "platform/FontRealiser.h"
#include "platform/QtStyleRealiser.h"
#include "tools/GridSnap.h"
#include "view/DrawingView.h"
#include "view/ViewEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextDocument>

#include <algorithm>

namespace quillet::shell {

namespace {

// The control's text as an object stores it: line breaks as CR LF, no-break spaces kept.
QString StoredForm(const QTextDocument& document) {
    // Raw text separates paragraphs with U+2029 and soft breaks with U+2028, so both become CR LF
    // here. toPlainText() would turn no-break spaces into ordinary ones.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

std::int16_t Snapped(int v) {
    return static_cast<std::int16_t>(tools::SnapToGrid(v));
}

// A Text object's pen is its index in the document's font table, the same index applyFont()
// stores.
void SetControlFont(TextEditControl& control, view::DrawingView& view, const model::DrawObject& object) {
    const model::RealisedHandle handle = model::FontHandle(view.document(), object.pen);
    const platform::Font* font = view.environment().realiser.font(handle);
    if (!font) {
        return; // no realised font: the control keeps the one it has
    }
    control.setFont(platform::realiseFont(*font, font->height, font->width).font);
}

} // namespace

// The QPointer is null if the box already went with its parent view, and deleting null does
// nothing.
InPlaceTextEdit::~InPlaceTextEdit() {
    delete m_box.data();
}

bool InPlaceTextEdit::begin(view::DrawingView& view, model::DrawObject& object,
                            std::optional<render::DevicePoint> click) {
    // An earlier edit is stored before anything is read, so reopening the same object starts from
    // its new text and rectangle. That edit stays ended even when this call then returns false.
    end();
    auto* geometry = object.tryAs<model::TextGeometry>();
    if (!geometry || !view.shownDocument()) {
        return false;
    }
    const render::ViewMapping m = view.mapping();
    const render::DevicePoint topLeft = m.LogicalToDevice(geometry->box.left, geometry->box.top);
    const render::DevicePoint bottomRight = m.LogicalToDevice(geometry->box.right, geometry->box.bottom);
    auto* box = new TextEditFrame(&view, [this] { end(); });
    m_box = box;
    m_view = &view;
    m_object = &object;
    TextEditControl& control = box->control();
    SetControlFont(control, view, object);
    // The client area lies over the object's rectangle: the frame outside it, less one pixel.
    const int cx = TextEditFrame::kFrameX - 1;
    // Example, supposing a kFrameX of 4: cx is 3, and an object from device x 100 to 200 gets a
    // box at 97, 106 pixels wide. end() must use the same offsets, or the object would shift with
    // every edit.
    const int cy = TextEditFrame::kFrameY - 1;
    box->setGeometry(topLeft.x - cx, topLeft.y - cy, bottomRight.x - topLeft.x + 2 * cx,
                     bottomRight.y - topLeft.y + 2 * cy);
    QString text = QString::fromStdU16String(model::Windows1252ToUtf16(geometry->text));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    control.setPlainText(text);
    // end() writes the text back only if the control's document is modified, so opening and
    // closing the box leaves the stored bytes as they were.
    control.document()->setModified(false);
    view.invalidateObject(object); // painted from now on without the object
    box->show();
    control.setFocus(Qt::OtherFocusReason);
    // The click that opened the edit is repeated on the control's viewport to put the caret there.
    // The events are posted, so they arrive after begin() has returned, and Qt's event queue owns
    // and deletes them.
    if (click) {
        QWidget* target = control.viewport();
        const QPointF at = target->mapFrom(&view, QPoint(click->x, click->y));
        const QPointF global = target->mapToGlobal(at);
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    return true;
}

void InPlaceTextEdit::end() {
    const QPointer<TextEditFrame> open = m_box;
    view::DrawingView* const shown = m_view;
    model::DrawObject* const edited = m_object;
    // The members are cleared before any work. If the box's callback calls end() again while the
    // box is going, that call finds nothing open and returns.
    forget();
    if (!open || !shown || !edited) {
        return;
    }
    TextEditFrame& box = *open;
    view::DrawingView& view = *shown;
    model::DrawObject& object = *edited;
    auto& geometry = object.as<model::TextGeometry>();
    const TextEditControl& control = box.control();
    if (control.document()->isModified()) {
        // Nothing the code page cannot hold reached the control; '?' stands for anything that did.
        std::string bytes =
            model::Windows1252FromCodePoints(StoredForm(*control.document()).toStdU32String());
        // The limit counts bytes after conversion, so a line break uses two of them.
        bytes.resize(std::min(bytes.size(), model::kMaxTextLength));
        geometry.text = std::move(bytes);
    }
    // The inverse of the placement in begin().
    const QRect g = box.geometry();
    const int cx = TextEditFrame::kFrameX - 1;
    const int cy = TextEditFrame::kFrameY - 1;
    const render::ViewMapping m = view.mapping();
    const model::Point topLeft = m.DeviceToLogical(g.left() + cx, g.top() + cy);
    // left() + width() is used because QRect::right() is one pixel less. In the example of
    // begin(), 97 + 106 - 3 gives back 200.
    const model::Point bottomRight = m.DeviceToLogical(g.left() + g.width() - cx, g.top() + g.height() - cy);
    // The area is invalidated once with the old rectangle and once after the new one is stored;
    // with one call missing, the old image could remain or the new one go unpainted.
    view.invalidateObject(object);
    model::Rect r{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (view.document().snapToGrid != 0) {
        r = {Snapped(r.left), Snapped(r.top), Snapped(r.right), Snapped(r.bottom)};
    }
    geometry.box = r;
    view.invalidateObject(object);
    // Whether the box had the focus must be found out before it is deleted.
    QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == &box || box.isAncestorOf(focus));
    delete &box;
    // The focus goes to the view's parent, which may pass it on, as a library window does through
    // its focus proxy.
    if (hadFocus && view.parentWidget()) {
        view.parentWidget()->setFocus(Qt::OtherFocusReason);
    }
    model::MarkChanged(view);
}

// Another view's edit is left alone. The object is not read, so its text and rectangle stay as
// they were.
void InPlaceTextEdit::abandonIn(const view::DrawingView& view) {
    if (m_view != &view) {
        return;
    }
    delete m_box.data();
    forget();
}

bool InPlaceTextEdit::undo() {
    if (!isActive()) {
        return false;
    }
    // The answer true means that the edit took the command, even if the control had nothing to
    // undo.
    m_box->control().toggleUndo();
    return true;
}

const model::DrawObject* InPlaceTextEdit::editedObject() const {
    // If the box was destroyed along with its parent, m_object still holds the old address;
    // testing the box keeps that address from being handed out.
    return isActive() ? m_object : nullptr;
}

void InPlaceTextEdit::forget() {
    m_box = nullptr;
    m_view = nullptr;
    m_object = nullptr;
}

void InPlaceTextEdit::applyFont(model::DrawingDocument& document) {
    if (!isActive() || m_view->shownDocument() != &document) {
        return;
    }
    const model::CurrentFont& font = document.currentFont;
    const auto index = model::FindOrAddFont(document, model::FaceNameString(font.faceName), font.pointSize,
                                            font.styleBits, font.pitchAndFamily, font.charSet);
    if (!index) {
        return; // a full table: the text keeps its font
    }
    // The object refers to its new font before unused fonts are reclaimed; otherwise a font just
    // added for it would count as unused.
    m_object->pen = *index;
    SetControlFont(m_box->control(), *m_view, *m_object);
    model::ReclaimFonts(document);
}

bool InPlaceTextEdit::canUndo() const {
    return isActive() && m_box->control().canToggleUndo();
}

bool InPlaceTextEdit::hasSelection() const {
    return isActive() && m_box->control().textCursor().hasSelection();
}

void InPlaceTextEdit::cut() {
    if (isActive()) {
        m_box->control().cut();
    }
}

void InPlaceTextEdit::copy() {
    if (isActive()) {
        m_box->control().copy();
    }
}

void InPlaceTextEdit::paste() {
    if (isActive()) {
        m_box->control().paste();
    }
}

void InPlaceTextEdit::clear() {
    if (hasSelection()) {
        TextEditControl& control = m_box->control();
        // textCursor() returns a copy, so the cursor is set again after the removal.
        QTextCursor cursor = control.textCursor();
        cursor.removeSelectedText();
        control.setTextCursor(cursor);
    }
}

} // namespace quillet::shell
