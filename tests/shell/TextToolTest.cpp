// Text typed in place in a real drawing window: the Text tool's box, the edit box over the object,
// its frame, its font, the end of editing by a press in any view, and the Edit menu while a text is
// edited.
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/FontRealiser.h"
#include "platform/QtStyleRealiser.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/FrameWindow.h"
#include "shell/InPlaceTextEdit.h"
#include "shell/ToolPalette.h"
#include "support/ScriptedPrompter.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace quillet::shell {
namespace {

using model::Rect;
using tools::ToolId;

class TextToolTest : public quillet::testing::DrawingWindowTest {
protected:
    TextToolTest() {
        wholePage = false;
        frameSize = {900, 700};
    }
    void TearDown() override {
        DrawingWindowTest::TearDown();
        EXPECT_FALSE(app.textEdit.isActive());
    }
    DrawingWindow* newWindow() {
        frame->dispatchCommand(CommandId::New);
        QApplication::processEvents();
        auto* w = qobject_cast<DrawingWindow*>(frame->activeChild());
        if (w) {
            w->viewDocument()->rulerShown = 0;
            w->view()->invalidateAll();
        }
        return w;
    }
    model::DrawingDocument& doc(DrawingWindow* w = nullptr) { return *(w ? w : window)->viewDocument(); }
    view::DrawingView& view(DrawingWindow* w = nullptr) { return *(w ? w : window)->view(); }
    static QPoint At(view::DrawingView& v, int x, int y) {
        const render::DevicePoint d = v.mapping().LogicalToDevice(x, y);
        return {d.x, d.y};
    }
    static void Drag(view::DrawingView& v, QPoint from, QPoint to) {
        QTest::mouseMove(&v, from);
        QTest::mousePress(&v, Qt::LeftButton, {}, from);
        QTest::mouseMove(&v, to);
        QTest::mouseRelease(&v, Qt::LeftButton, {}, to);
    }
    // Drags a text box with the Text tool in the window's view, logical corners.
    void DragTextBox(DrawingWindow* w, int left, int top, int right, int bottom) {
        w->palette().selectTool(ToolId::Text);
        Drag(*w->view(), At(*w->view(), left, top), At(*w->view(), right, bottom));
    }
    TextEditControl& Control() { return frame->textEdit().box()->control(); }
    void Type(const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&Control(), &press);
    }
    bool Enabled(CommandId id) {
        frame->updateMenuState();
        return frame->action(id)->isEnabled();
    }
    static const model::TextGeometry& TextOf(const model::DrawObject& o) {
        return o.as<model::TextGeometry>();
    }
};

TEST_F(TextToolTest, TypedTextAndTheResizedBoxAreStoredOnTheGridWhenTheUserClicksElsewhere) {
    ASSERT_NE(doc().snapToGrid, 0); // a new drawing snaps
    // A click without a drag makes nothing.
    window->palette().selectTool(ToolId::Text);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, At(view(), 900, 900));
    EXPECT_TRUE(doc().objects.empty());
    EXPECT_FALSE(frame->textEdit().isActive());

    DragTextBox(window, 900, 900, 2700, 1800);
    ASSERT_EQ(doc().objects.size(), 1u);
    const model::DrawObject& text = doc().objects.front();
    EXPECT_EQ(text.type, model::ObjectType::Text);
    EXPECT_EQ(text.selected, 0);
    EXPECT_EQ(TextOf(text).box, (Rect{900, 900, 2700, 1800}));
    EXPECT_EQ(TextOf(text).text, "");
    const model::FontEntry& font = doc().fontTable.at(text.pen);
    EXPECT_EQ(model::FaceNameString(font.faceName), "Helv");
    EXPECT_EQ(font.pointSize, 10);

    // The box's client area lies over the object's rectangle (60, 60)-(180, 120); the painting of
    // the view leaves the object to the box.
    ASSERT_TRUE(frame->textEdit().isActive());
    EXPECT_EQ(frame->textEdit().editedObject(), &text);
    TextEditFrame& box = *frame->textEdit().box();
    EXPECT_EQ(box.parentWidget(), &view());
    const int fx = TextEditFrame::kFrameX;
    const int fy = TextEditFrame::kFrameY;
    EXPECT_EQ(box.geometry(), QRect(60 - fx + 1, 60 - fy + 1, 120 + 2 * fx - 2, 60 + 2 * fy - 2));
    // The control's one-pixel border runs along the object's rectangle.
    EXPECT_EQ(Control().geometry(), QRect(fx - 1, fy - 1, 120, 60));

    // The right middle handle of the frame, dragged 7 pixels to the right.
    const QPoint handle(box.width() - 2, box.height() / 2);
    QTest::mousePress(&box, Qt::LeftButton, {}, handle);
    QTest::mouseMove(&box, handle + QPoint(7, 0));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, handle + QPoint(7, 0));
    EXPECT_EQ(box.width(), 120 + 2 * fx - 2 + 7);
    EXPECT_TRUE(frame->textEdit().isActive()); // a press on the frame is the box's own

    // A character outside Windows-1252 is refused; the euro sign is in it.
    QTest::keyClicks(&Control(), "Hi");
    QTest::keyClick(&Control(), Qt::Key_Return);
    Type(QString::fromUtf8("th\u0101ere\u20ac"));
    Type(QString::fromUtf8("\u0101"));
    Type(QStringLiteral("!"));
    EXPECT_EQ(Control().toPlainText(), QString::fromUtf8("Hi\n!"));
    Type(QString::fromUtf8("\u20ac"));
    EXPECT_EQ(Control().toPlainText(), QString::fromUtf8("Hi\n!\u20ac"));

    // Any press in the view ends the edit; this one, with the Text tool, makes nothing itself.
    doc().modified = 0;
    QTest::mouseClick(&view(), Qt::LeftButton, {}, At(view(), 6000, 6000));
    EXPECT_FALSE(frame->textEdit().isActive());
    EXPECT_EQ(frame->textEdit().editedObject(), nullptr);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(TextOf(text).text, "Hi\r\n!\x80");
    // The right edge at pixel 187 is 2805 units, on the grid 2790.
    EXPECT_EQ(TextOf(text).box, (Rect{900, 900, 2790, 1800}));
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(view().findChild<TextEditFrame*>(), nullptr);
}

TEST_F(TextToolTest, APressInAnotherDrawingStoresTheTextInItsOwnDocumentByItsOwnGrid) {
    doc().snapToGrid = 0;
    DragTextBox(window, 1005, 1005, 2505, 1995);
    ASSERT_TRUE(frame->textEdit().isActive());
    DrawingWindow* other = newWindow();
    ASSERT_NE(other, window);
    ASSERT_NE(doc(other).snapToGrid, 0);
    ASSERT_TRUE(frame->textEdit().isActive()); // opening a window is no press in a view
    QTest::keyClicks(&Control(), "abc");
    doc().modified = 0;

    other->palette().selectTool(ToolId::Pointer);
    QTest::mouseClick(&view(other), Qt::LeftButton, {}, At(view(other), 3000, 3000));
    EXPECT_FALSE(frame->textEdit().isActive());
    const model::DrawObject& text = doc().objects.front();
    EXPECT_EQ(TextOf(text).text, "abc");
    EXPECT_EQ(TextOf(text).box, (Rect{1005, 1005, 2505, 1995})); // not on the other drawing's grid
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(doc(other).modified, 0);
    EXPECT_TRUE(doc(other).objects.empty());

    // Scrolling ends an edit too; an unchanged text keeps its bytes.
    other->close();
    QApplication::processEvents();
    model::DrawObject& again = doc().objects.front();
    ASSERT_TRUE(window->view()->beginTextEdit(again, std::nullopt));
    view().scrollCommand(view::Axis::Vertical, view::ScrollCode::LineDown);
    EXPECT_FALSE(frame->textEdit().isActive());
    EXPECT_EQ(TextOf(again).text, "abc");
}

TEST_F(TextToolTest, AFontChosenWhileEditingGoesToTheObjectAndTheBoxAtOnce) {
    DragTextBox(window, 900, 900, 2700, 1800);
    ASSERT_TRUE(frame->textEdit().isActive());
    const model::DrawObject& text = doc().objects.front();
    const std::uint16_t helv10 = text.pen;
    const QFont before = Control().font();
    doc().currentFont.pointSize = 24;
    doc().currentFont.styleBits = model::kFontBold;
    frame->textEdit().applyFont(doc());
    ASSERT_NE(text.pen, helv10);
    const model::FontEntry& font = doc().fontTable.at(text.pen);
    EXPECT_EQ(font.pointSize, 24);
    EXPECT_EQ(font.styleBits, model::kFontBold);
    EXPECT_FALSE(doc().fontTable.at(helv10).inUse()); // no object uses Helv 10 any more
    const QFont after = Control().font();
    EXPECT_GT(QFontMetrics(after).height(), QFontMetrics(before).height() * 2);
    EXPECT_TRUE(after.bold());
    EXPECT_FALSE(before.bold());
}

TEST_F(TextToolTest, TheEditMenuWorksOnTheBoxWhileATextIsEdited) {
    // An undoable deletion first: the Text tool's press discards its record.
    model::DrawObject* rectangle = model::CreateObject(doc(), model::ObjectType::Rectangle);
    rectangle->as<model::BoxGeometry>().box = {5000, 5000, 6000, 6000};
    edit::SetSelected(*window->view(), *rectangle, true);
    frame->dispatchCommand(CommandId::Clear);
    ASSERT_TRUE(Enabled(CommandId::Undo));

    DragTextBox(window, 900, 900, 2700, 1800);
    ASSERT_TRUE(frame->textEdit().isActive());
    QApplication::clipboard()->clear();
    for (const CommandId id : {CommandId::Undo, CommandId::Cut, CommandId::Copy, CommandId::Clear,
                               CommandId::Paste, CommandId::PasteSpecial}) {
        EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
    }
    QTest::keyClicks(&Control(), "abc");
    EXPECT_TRUE(Enabled(CommandId::Undo));
    EXPECT_FALSE(Enabled(CommandId::Copy));
    Control().selectAll();
    EXPECT_TRUE(Enabled(CommandId::Cut));
    EXPECT_TRUE(Enabled(CommandId::Copy));
    EXPECT_TRUE(Enabled(CommandId::Clear));
    frame->dispatchCommand(CommandId::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
    EXPECT_TRUE(Enabled(CommandId::Paste));
    EXPECT_FALSE(Enabled(CommandId::PasteSpecial));
    frame->dispatchCommand(CommandId::Clear);
    EXPECT_EQ(Control().toPlainText(), "");
    frame->dispatchCommand(CommandId::Undo); // the box's undo, not the drawing's
    EXPECT_EQ(Control().toPlainText(), "abc");
    EXPECT_EQ(doc().objects.size(), 1u);

    // Pasted text keeps its line breaks; what Windows-1252 cannot hold shows as '?'.
    Control().moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QString::fromUtf8("\r\nx\u0101y"));
    frame->dispatchCommand(CommandId::Paste);
    EXPECT_EQ(Control().toPlainText(), "abc\nx?y");

    QTest::mouseClick(&view(), Qt::LeftButton, {}, At(view(), 6000, 6000));
    EXPECT_EQ(TextOf(doc().objects.front()).text, "abc\r\nx?y");
    EXPECT_FALSE(Enabled(CommandId::Undo)); // the creation made no record and the deletion's is gone
}

TEST_F(TextToolTest, ADoubleClickWithThePointerOpensTheTextWithTheCaretAtTheClickedCharacter) {
    doc().snapToGrid = 0;
    model::DrawObject* text = model::CreateObject(doc(), model::ObjectType::Text);
    const model::CurrentFont& f = doc().currentFont;
    text->pen = *model::FindOrAddFont(doc(), model::FaceNameString(f.faceName), f.pointSize, f.styleBits,
                                      f.pitchAndFamily, f.charSet);
    text->geometry = model::TextGeometry{{1500, 1500, 6000, 3000}, "abcdef\r\nxyz"};
    view().invalidateAll();
    ASSERT_EQ(window->palette().activeTool(), ToolId::Pointer);

    // The object's client pixels start at (100, 100); the control's text one pixel in, past its
    // border. The click lies one pixel into the "d" of the first line.
    const platform::Font* font = app.realiser.font(model::FontHandle(doc(), text->pen));
    ASSERT_NE(font, nullptr);
    const QFontMetrics metrics(platform::realiseFont(*font, font->height, font->width).font);
    const QPoint at(100 + 1 + metrics.horizontalAdvance("abc") + 1, 100 + 1 + metrics.height() / 2);
    QTest::mouseMove(&view(), at);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&view(), &dbl);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(frame->textEdit().isActive());
    EXPECT_EQ(frame->textEdit().editedObject(), text);
    EXPECT_EQ(Control().toPlainText(), "abcdef\nxyz");
    QApplication::processEvents(); // the posted press and release place the caret
    EXPECT_EQ(Control().textCursor().position(), 3);
}

// Undo in the box takes the last edit back and, given again, makes it again, as Undo does
// everywhere else: from the Edit menu and from Ctrl+Z in the box alike.
TEST_F(TextToolTest, UndoInTheBoxTakesTheEditBackAndGivenAgainRedoesIt) {
    DragTextBox(window, 900, 900, 2700, 1800);
    ASSERT_TRUE(frame->textEdit().isActive());
    QTest::keyClicks(&Control(), "abc");
    FrameWindow* f = frame.get();
    const struct {
        const char* name;
        std::function<void()> undo;
    } ways[] = {
        {"Edit > Undo", [f] { f->dispatchCommand(CommandId::Undo); }},
        {"Ctrl+Z in the box", [this] { QTest::keyClick(&Control(), Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        for (const char* expected : {"", "abc", "", "abc"}) {
            ASSERT_TRUE(Enabled(CommandId::Undo));
            way.undo();
            EXPECT_EQ(Control().toPlainText(), expected);
        }
    }
    // A new edit is taken back by the next Undo (with the typing it continues) and made again by
    // the one after.
    Control().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Control(), "d");
    frame->dispatchCommand(CommandId::Undo);
    EXPECT_NE(Control().toPlainText(), "abcd");
    frame->dispatchCommand(CommandId::Undo);
    EXPECT_EQ(Control().toPlainText(), "abcd");
}

// Closing a drawing while a text is typed into it stores the text first, so the save question
// is asked even when nothing else had changed, and Yes saves the typing.
TEST_F(TextToolTest, ClosingWhileATextIsEditedAsksAndKeepsTheTyping) {
    model::DrawObject* text = model::CreateObject(doc(), model::ObjectType::Text);
    const model::CurrentFont& f = doc().currentFont;
    text->pen = *model::FindOrAddFont(doc(), model::FaceNameString(f.faceName), f.pointSize, f.styleBits,
                                      f.pitchAndFamily, f.charSet);
    text->geometry = model::TextGeometry{{1440, 1440, 5760, 2880}, "old"};
    doc().modified = 0;
    ASSERT_TRUE(frame->textEdit().begin(view(), *text, std::nullopt));
    QTest::keyClicks(&Control(), "new ");
    ASSERT_EQ(doc().modified, 0);
    prompter.answer(platform::PromptAnswer::Cancel);
    frame->dispatchCommand(CommandId::Close);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "Save Drawing1?");
    EXPECT_FALSE(frame->textEdit().isActive());
    EXPECT_NE(TextOf(*text).text.find("new"), std::string::npos);
    EXPECT_EQ(frame->documentWindows().size(), 1u);
}

} // namespace
} // namespace quillet::shell
