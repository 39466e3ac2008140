/*
 * Edits a text object in place: a box laid over the object's rectangle in the view holds a plain
 * text control, and dragging the box's frame changes the rectangle. BeginTextEdit fills the
 * control and records box, view and object in one program-wide state, on which the menu functions
 * at the end act. EndTextEdit writes text and rectangle back to the object and deletes the box;
 * AbandonTextEditIn deletes it and writes nothing. Typed, composed and pasted input is checked on
 * its way in against the code page and the length an object can store.
 */
#include "shell/TextEditFrame.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "model/Windows1252.h"
#include "platform/FontRealiser.h"
#include "platform/QtStyleRealiser.h"
#include "view/DrawingView.h"
#include "view/ViewEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace quillet::shell {

namespace {

// The box is a child widget of the view and may be deleted along with it; the QPointer then turns
// null, which is how IsTextEditActive notices. view and object are borrowed raw pointers, so the
// edit must be ended or abandoned before either goes.
struct EditingState {
    QPointer<TextEditFrame> box;
    view::DrawingView* view = nullptr;
    model::DrawObject* object = nullptr;
};

// One for the whole program: at most one box is open.
EditingState g_editing;

// True for an empty string. toUcs4 joins surrogate pairs first, so a character that takes two
// QChars is judged as one.
bool Encodable(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(), [](uint c) {
        return model::CodePointToWindows1252(static_cast<char32_t>(c)).has_value();
    });
}

// Each character the code page cannot hold becomes '?'; true when any did.
bool ReplaceUnencodable(QString& text) {
    bool replaced = false;
    QString out;
    // Going by code points turns a surrogate pair into one '?', not two.
    for (const uint c : text.toUcs4()) {
        const auto codePoint = static_cast<char32_t>(c);
        if (model::CodePointToWindows1252(codePoint)) {
            out.append(QString::fromUcs4(&codePoint, 1));
        } else {
            out.append(u'?');
            replaced = true;
        }
    }
    text = out;
    return replaced;
}

// The control's text as an object stores it: line breaks as CR LF, no-break spaces kept.
QString StoredForm(const QTextDocument& document) {
    // toPlainText would turn no-break spaces into ordinary ones. The raw text keeps them, but
    // marks breaks with U+2029 and U+2028, which are replaced here.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

// v' = (v + 45) / 90 × 90, the division truncating toward zero.
std::int16_t Snapped(int v) {
    return static_cast<std::int16_t>((v + 45) / 90 * 90);
}

void SetControlFont(TextEditControl& control, view::DrawingView& view, const model::DrawObject& object) {
    // A text object keeps its font's index in the pen field; ApplyFontToEditedText stores it
    // there.
    const model::RealisedHandle handle = model::FontHandle(view.document(), object.pen);
    const platform::Font* font = view.environment().realiser.font(handle);
    if (!font) {
        return; // no realised font: the control keeps the one it has
    }
    control.setFont(platform::realiseFont(*font, font->height, font->width).font);
}

} // namespace

// ---- the control ----

TextEditControl::TextEditControl(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // With both bars off, the width at which lines wrap does not shrink when the text outgrows the
    // box.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    document()->setDocumentMargin(0);
    // Any edit but the toggle's own makes the next Undo take that edit back.
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (!m_toggling) {
            m_undone = false;
        }
    });
}

// Undo here alternates: the first call takes back the latest step and sets m_undone, the second
// redoes that step and clears it. How much typing makes one step is decided by QTextDocument.
void TextEditControl::toggleUndo() {
    m_toggling = true;
    if (m_undone && document()->isRedoAvailable()) {
        redo();
        m_undone = false;
    } else if (document()->isUndoAvailable()) {
        undo();
        m_undone = true;
    }
    m_toggling = false;
}

bool TextEditControl::canToggleUndo() const {
    return m_undone ? document()->isRedoAvailable() : document()->isUndoAvailable();
}

// characterCount includes the closing separator of the last block, hence the first - 1. A break
// between blocks counts as one character but is stored as CR LF, hence the second term. For "ab",
// a break and "cd": 6 - 1 + (2 - 1) = 6 bytes. This relies on each character taking one byte in
// the code page.
qsizetype TextEditControl::storedLength() const {
    const QTextDocument& d = *document();
    return d.characterCount() - 1 + (d.blockCount() - 1);
}

void TextEditControl::keyPressEvent(QKeyEvent* event) {
    // Caught before the base class, whose own Undo would go back step by step instead of
    // alternating.
    if (event->matches(QKeySequence::Undo)) {
        toggleUndo();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Ends the edit as a click elsewhere does. The box and this control go with it, so not
        // while the control is still handling its own key.
        event->accept();
        // The zero timer fires from the event loop, once this handler has returned. With this as
        // its context, it is dropped if the control is destroyed first.
        QTimer::singleShot(0, this, [] { EndTextEdit(); });
        return;
    }
    const QString text = event->text();
    // Control characters, such as the text of Ctrl+C, are not printable and go to the base class
    // unchecked; a paste is checked in insertFromMimeData instead.
    const bool inserts = !text.isEmpty() && (text.at(0).isPrint() || event->key() == Qt::Key_Return ||
                                             event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab);
    if (inserts) {
        // A line break needs two bytes, so with one byte of room a letter is still taken but
        // Return is refused. The selection is subtracted because the new text replaces it.
        const qsizetype bytes =
            event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? 2 : text.size();
        const qsizetype replaced = textCursor().selectedText().size();
        if (!Encodable(text) ||
            storedLength() - replaced + bytes > static_cast<qsizetype>(model::kMaxTextLength)) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEditControl::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (!commit.isEmpty() && (!Encodable(commit) || storedLength() + commit.size() >
                                                        static_cast<qsizetype>(model::kMaxTextLength))) {
        QApplication::beep();
        // The base class still gets the preedit text and attributes, so its composition display
        // stays current, but without a commit string nothing is inserted.
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&refused);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TextEditControl::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void TextEditControl::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        return;
    }
    QString text = source->text();
    // A break becomes one character, so that the cut below cannot split a CR LF pair.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool beep = ReplaceUnencodable(text);
    const qsizetype room =
        static_cast<qsizetype>(model::kMaxTextLength) - storedLength() + textCursor().selectedText().size();
    // Line breaks take two bytes: cut the text where the room ends.
    qsizetype fits = 0;
    qsizetype used = 0;
    // With room for 3 bytes, "ab", a break and "cd" stop after "ab": the break would bring used
    // from 2 to 4. Stepping by QChar is sound because after ReplaceUnencodable each one stands for
    // a single byte.
    while (fits < text.size() && used + (text.at(fits) == u'\n' ? 2 : 1) <= room) {
        used += text.at(fits) == u'\n' ? 2 : 1;
        ++fits;
    }
    if (fits < text.size()) {
        text.truncate(fits);
        beep = true;
    }
    if (beep) {
        QApplication::beep();
    }
    // textCursor returns a copy, so the moved cursor has to be set back. insertText replaces the
    // selection, which is why room counts it as free.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// ---- the box ----

TextEditFrame::TextEditFrame(QWidget* view) : QWidget(view) {
    setObjectName("5");
    // Qt then does not clear the background, so the painting must cover the whole widget:
    // paintEvent does the frame strips and the control the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // when hovering over an edge.
    setMouseTracking(true);
    m_control = new TextEditControl(this);
    m_control->setObjectName("0");
}

// The client area is the box less its frame; the control's one-pixel border lies just outside it.
void TextEditFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The added 2 is the control's border on both sides.
    m_control->setGeometry(kFrameX - 1, kFrameY - 1, width() - 2 * kFrameX + 2, height() - 2 * kFrameY + 2);
}

// White frame strips with eight inverted handle squares, like the marks of a selection.
void TextEditFrame::paintEvent(QPaintEvent* event) {
    static_cast<void>(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int cx = kFrameX;
    const int cy = kFrameY;
    painter.fillRect(QRect(0, 0, w, cy), Qt::white);
    painter.fillRect(QRect(0, 0, cx, h), Qt::white);
    painter.fillRect(QRect(w - cx, 0, cx, h), Qt::white);
    painter.fillRect(QRect(0, h - cy, w, cy), Qt::white);
    // This mode inverts what is already there and ignores the brush's colour, so the white strips
    // must be painted first.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // The four corners and the four middles of the sides; subtracting half a handle centres it on
    // the middle.
    const int corners[8][2] = {
        {0, 0},      {0, h / 2 - cy / 2},      {0, h - cy},      {w / 2 - cx / 2, 0},
        {w - cx, 0}, {w - cx, h / 2 - cy / 2}, {w - cx, h - cy}, {w / 2 - cx / 2, h - cy}};
    for (const auto& c : corners) {
        painter.fillRect(QRect(c[0], c[1], cx, cy), Qt::black);
    }
}

// Which edges a press at p drags: a strip moves its edge; near a corner (within a handle's length
// along the strip) both edges there.
unsigned TextEditFrame::edgesAt(QPoint p) const {
    const int w = width();
    const int h = height();
    unsigned edges = 0;
    const bool left = p.x() < kFrameX;
    const bool right = p.x() >= w - kFrameX;
    const bool top = p.y() < kFrameY;
    const bool bottom = p.y() >= h - kFrameY;
    if (!left && !right && !top && !bottom) {
        return 0;
    }
    // A press in the top strip at 1.5 × kFrameX gives left and top, one further along gives top
    // alone. Left is tested before right, and top before bottom, so in a box so small that the
    // corner zones overlap, those win.
    if (left || ((top || bottom) && p.x() < 2 * kFrameX)) {
        edges |= kLeft;
    } else if (right || ((top || bottom) && p.x() >= w - 2 * kFrameX)) {
        edges |= kRight;
    }
    if (top || ((left || right) && p.y() < 2 * kFrameY)) {
        edges |= kTop;
    } else if (bottom || ((left || right) && p.y() >= h - 2 * kFrameY)) {
        edges |= kBottom;
    }
    return edges;
}

namespace {

Qt::CursorShape EdgeCursor(unsigned edges, unsigned left, unsigned top, unsigned right, unsigned bottom) {
    const bool horizontal = (edges & (left | right)) != 0;
    const bool vertical = (edges & (top | bottom)) != 0;
    if (horizontal && vertical) {
        // Left with top, or right with bottom, makes the two tests equal, and the cursor slants
        // like a backslash. Left with bottom makes them differ and gives the other diagonal.
        const bool falling = ((edges & left) != 0) == ((edges & top) != 0);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal) {
        return Qt::SizeHorCursor;
    }
    return vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

} // namespace

void TextEditFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_dragEdges = edgesAt(event->position().toPoint());
    // Global coordinates, because the box itself moves under the pointer when its left or top edge
    // is dragged, which would shift local ones.
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
}

void TextEditFrame::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragEdges == 0) {
        setCursor(EdgeCursor(edgesAt(event->position().toPoint()), kLeft, kTop, kRight, kBottom));
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_pressGlobal;
    // Each move starts again from the geometry at the press, so steps do not add up, and a drag
    // past the minimum size recovers when the pointer comes back.
    QRect g = m_pressGeometry;
    // The client area keeps at least one pixel each way.
    const int minW = 2 * kFrameX + 1;
    const int minH = 2 * kFrameY + 1;
    if (m_dragEdges & kLeft) {
        // QRect's right() is left + width - 1, hence the + 1. For a right() of 59 and a minimum
        // width of 21, left stops at 59 + 1 - 21 = 39, which leaves exactly 21 pixels.
        g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - minW));
    }
    if (m_dragEdges & kRight) {
        g.setRight(std::max(g.right() + d.x(), g.left() + minW - 1));
    }
    if (m_dragEdges & kTop) {
        g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - minH));
    }
    if (m_dragEdges & kBottom) {
        g.setBottom(std::max(g.bottom() + d.y(), g.top() + minH - 1));
    }
    setGeometry(g);
}

void TextEditFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragEdges = 0;
    }
}

// ---- editing ----

bool BeginTextEdit(view::DrawingView& view, model::DrawObject& object,
                   std::optional<render::DevicePoint> click) {
    // Ends an edit already open before its state is overwritten below. That happens even when this
    // call then returns false.
    EndTextEdit();
    auto* geometry = object.tryAs<model::TextGeometry>();
    if (!geometry || !view.shownDocument()) {
        return false;
    }
    const render::ViewMapping m = view.mapping();
    const render::DevicePoint topLeft = m.LogicalToDevice(geometry->box.left, geometry->box.top);
    const render::DevicePoint bottomRight = m.LogicalToDevice(geometry->box.right, geometry->box.bottom);
    auto* box = new TextEditFrame(&view);
    // Recorded before the view is invalidated, so that EditedTextObject already names this object
    // when the repaint comes.
    g_editing = {box, &view, &object};
    TextEditControl& control = box->control();
    SetControlFont(control, view, object);
    // The client area lies over the object's rectangle: the frame outside it, less one pixel.
    const int cx = TextEditFrame::kFrameX - 1;
    const int cy = TextEditFrame::kFrameY - 1;
    // resizeEvent sets the control in from the box by the same cx and cy, so the control covers
    // exactly the object's rectangle on screen: 100 pixels wide gives a box of 100 + 2 × cx and a
    // control of 100 again.
    box->setGeometry(topLeft.x - cx, topLeft.y - cy, bottomRight.x - topLeft.x + 2 * cx,
                     bottomRight.y - topLeft.y + 2 * cy);
    QString text = QString::fromStdU16String(model::Windows1252ToUtf16(geometry->text));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    control.setPlainText(text);
    // Lets EndTextEdit keep the stored bytes as they are unless the user edits the text.
    control.document()->setModified(false);
    view.invalidateObject(object); // painted from now on without the object
    box->show();
    control.setFocus(Qt::OtherFocusReason);
    // Repeats the click in the control, to put the caret at the character under it. The events are
    // posted, so they arrive after this function has returned, and Qt deletes them after delivery.
    // The release keeps the control from staying in a selecting drag.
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

void EndTextEdit() {
    const EditingState editing = g_editing;
    // Cleared before anything else, so that a nested call finds no open edit and the object no
    // longer counts as being edited when the view repaints.
    g_editing = {};
    if (!editing.box || !editing.view || !editing.object) {
        return;
    }
    TextEditFrame& box = *editing.box;
    view::DrawingView& view = *editing.view;
    model::DrawObject& object = *editing.object;
    auto& geometry = object.as<model::TextGeometry>();
    const TextEditControl& control = box.control();
    if (control.document()->isModified()) {
        // Nothing the code page cannot hold reached the control; '?' stands for anything that did.
        std::string bytes =
            model::Windows1252FromCodePoints(StoredForm(*control.document()).toStdU32String());
        // min only ever shortens; a plain resize to the limit would pad a shorter text with null
        // bytes.
        bytes.resize(std::min(bytes.size(), model::kMaxTextLength));
        geometry.text = std::move(bytes);
    }
    // The inverse of the placement in BeginTextEdit.
    const QRect g = box.geometry();
    const int cx = TextEditFrame::kFrameX - 1;
    const int cy = TextEditFrame::kFrameY - 1;
    const render::ViewMapping m = view.mapping();
    const model::Point topLeft = m.DeviceToLogical(g.left() + cx, g.top() + cy);
    // left + width is used because QRect's right() is one pixel less. Were cx 6, an object from
    // 100 to 200 would have a box at 94 of width 112, and 94 + 112 - 6 is 200 again.
    const model::Point bottomRight = m.DeviceToLogical(g.left() + g.width() - cx, g.top() + g.height() - cy);
    // Invalidated with the old rectangle here and with the new one after the assignment, so that
    // both areas are repainted.
    view.invalidateObject(object);
    model::Rect r{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // Applies even when the box was not dragged, so ending an edit can move an object onto the
    // grid.
    if (view.document().snapToGrid != 0) {
        r = {Snapped(r.left), Snapped(r.top), Snapped(r.right), Snapped(r.bottom)};
    }
    geometry.box = r;
    view.invalidateObject(object);
    // Asked before the box is deleted, as deleting it takes the focus away. Focus that has already
    // moved elsewhere is left there.
    QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == &box || box.isAncestorOf(focus));
    delete &box;
    if (hadFocus && view.parentWidget()) {
        view.parentWidget()->setFocus(Qt::OtherFocusReason);
    }
    model::MarkChanged(view);
}

// Does not touch the object, so it can be called when the object has already gone. An edit in
// another view stays open.
void AbandonTextEditIn(const view::DrawingView& view) {
    if (g_editing.view != &view) {
        return;
    }
    delete g_editing.box.data();
    g_editing = {};
}

bool IsTextEditActive() {
    return !g_editing.box.isNull();
}

const model::DrawObject* EditedTextObject() {
    // The box is tested first because the object pointer is not cleared when the box is deleted
    // with its view.
    return IsTextEditActive() ? g_editing.object : nullptr;
}

TextEditFrame* ActiveTextEditFrame() {
    return g_editing.box.data();
}

void ApplyFontToEditedText(model::DrawingDocument& document) {
    if (!IsTextEditActive() || g_editing.view->shownDocument() != &document) {
        return;
    }
    const model::CurrentFont& font = document.currentFont;
    const auto index = model::FindOrAddFont(document, model::FaceNameString(font.faceName), font.pointSize,
                                            font.styleBits, font.pitchAndFamily, font.charSet);
    if (!index) {
        return; // a full table: the text keeps its font
    }
    // The object takes its new font before ReclaimFonts runs, so that the new entry is already in
    // use by then.
    g_editing.object->pen = *index;
    SetControlFont(g_editing.box->control(), *g_editing.view, *g_editing.object);
    model::ReclaimFonts(document);
}

bool EditCanUndo() {
    return IsTextEditActive() && g_editing.box->control().canToggleUndo();
}

bool EditHasSelection() {
    return IsTextEditActive() && g_editing.box->control().textCursor().hasSelection();
}

void EditUndo() {
    if (IsTextEditActive()) {
        g_editing.box->control().toggleUndo();
    }
}

void EditCut() {
    if (IsTextEditActive()) {
        g_editing.box->control().cut();
    }
}

void EditCopy() {
    if (IsTextEditActive()) {
        g_editing.box->control().copy();
    }
}

// The pasted text goes through insertFromMimeData, so the limits on characters and length apply.
void EditPaste() {
    if (IsTextEditActive()) {
        g_editing.box->control().paste();
    }
}

// Unlike EditCut, leaves the clipboard as it is.
void EditClear() {
    if (EditHasSelection()) {
        TextEditControl& control = g_editing.box->control();
        QTextCursor cursor = control.textCursor();
        cursor.removeSelectedText();
        control.setTextCursor(cursor);
    }
}

} // namespace quillet::shell
