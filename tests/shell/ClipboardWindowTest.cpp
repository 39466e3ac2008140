// Cut, Copy, Paste and Duplicate in real drawing windows, through the program's clipboard.
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "shell/CommandIds.h"

#include <QClipboard>
#include <QMimeData>

namespace quillet::shell {
namespace {

using namespace model;
using CommandId = shell::CommandId;

// Drives Cut, Copy, Paste and Duplicate through the frame's commands or a key press and reads the
// outcome from the system clipboard, the document and painted pixels. The tests build objects,
// copy them or put data of their own on the clipboard, paste, and compare object boxes in document
// order, where the newest object comes first. Expected positions rest on 15 logical units to a
// pixel with rulers off and the origin at 0. Since the clipboard is shared by the whole process,
// each test fills it before it pastes.
constexpr Rect R1440{1440, 1440, 2880, 2880};

class ClipboardWindowTest : public testing::DrawingWindowTest {
protected:
    // A red filled rectangle, selected.
    DrawObject& RedBox(Rect box) {
        DrawObject& o = *CreateObject(doc(), ObjectType::Rectangle);
        o.as<BoxGeometry>().box = box;
        o.fill = *FindOrAddBrush(doc(), 0, 0, 255, 0, 0);
        // Copy, Cut and Duplicate act on the selection, so the tests need the new box selected.
        edit::SetSelected(editView(), o, true);
        return o;
    }
    // Keeps the document's order, so a pasted or duplicated object is expected ahead of older
    // ones.
    std::vector<Rect> Boxes() {
        std::vector<Rect> boxes;
        for (const DrawObject& o : doc().objects) {
            boxes.push_back(ObjectBounds(o));
        }
        return boxes;
    }
    // The box of size w × h centred in the view's client area (rulers off, origin 0).
    Rect Centred(int w, int h) {
        // The client size is in pixels and becomes units by the factor 15. A client 900 pixels
        // wide with w = 1440 gives left = (13500 - 1440) / 2 = 6030 and right = 7470.
        const QSize client = view().clientSize();
        const int left = (client.width() * 15 - w) / 2;
        const int top = (client.height() * 15 - h) / 2;
        return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                static_cast<std::int16_t>(left + w), static_cast<std::int16_t>(top + h)};
    }
};

TEST_F(ClipboardWindowTest, CopyInOneDrawingPastesCentredInAnother) {
    RedBox({1440, 1440, 2880, 2160});
    frame->dispatchCommand(CommandId::Copy);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // An ASSERT, because the lines below index formats 0 to 4.
    ASSERT_GE(data->formats().size(), 5);
    // The order is part of what is checked: the program's own objects come first, then the
    // metafile forms, then the bitmap.
    EXPECT_EQ(data->formats()[0], "application/x-quillet-objects");
    EXPECT_EQ(data->formats()[1], "application/x-quillet-metafilepict");
    EXPECT_EQ(data->formats()[2], "image/x-wmf");
    EXPECT_EQ(data->formats()[3], "application/x-openoffice-wmf;windows_formatname=\"Image WMF\"");
    EXPECT_EQ(data->formats()[4], "image/png");
    // Both metafile names must carry the same bytes.
    EXPECT_EQ(data->data("image/x-wmf"), data->data(data->formats()[3]));
    // Anisotropic, -96 × -48.
    EXPECT_EQ(data->data("application/x-quillet-metafilepict"),
              QByteArray("\x08\x00\xA0\xFF\xD0\xFF\x00\x00", 8));
    // 1440 / 15 = 96 pixels wide and 720 / 15 = 48 high.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(96, 48));

    DrawingWindow* first = window;
    frame->dispatchCommand(CommandId::New);
    QApplication::processEvents();
    // doc(), view() and shown() all go through window, so from here on they mean the new drawing.
    window = qobject_cast<DrawingWindow*>(frame->activeChild());
    ASSERT_NE(window, first);
    // SetUp prepared only the first drawing; Centred needs the rulers off here too.
    doc().snapToGrid = 0;
    doc().rulerShown = 0;
    frame->updateMenuState();
    ASSERT_TRUE(frame->action(CommandId::Paste)->isEnabled());
    frame->dispatchCommand(CommandId::Paste);

    const Rect expected = Centred(1440, 720);
    // The box lands in the middle rather than at its old place, 1440, 1440.
    EXPECT_EQ(Boxes(), std::vector<Rect>{expected});
    EXPECT_EQ(doc().selectionState, SelectionState::One);
    const QImage pixels = shown();
    const QPoint middle = At((expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2);
    // The mask drops the alpha byte, leaving red, green and blue to compare.
    EXPECT_EQ(pixels.pixel(middle) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ClipboardWindowTest, CtrlDDuplicatesAndCtrlXCutsWithUndo) {
    DrawObject& original = RedBox({1440, 1440, 2880, 2880});
    QTest::keyClick(&view(), Qt::Key_D, Qt::ControlModifier);
    // The duplicate is in front of the original and is the only one selected, so the Cut below
    // removes it and leaves R1440.
    EXPECT_EQ(Boxes(), (std::vector<Rect>{Centred(1440, 1440), R1440}));
    EXPECT_EQ(original.selected, 0);

    frame->dispatchCommand(CommandId::Cut);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R1440});
    frame->dispatchCommand(CommandId::Undo);
    EXPECT_EQ(doc().objects.size(), 2u);
    // Undo must restore the cut object to its place at the front, not merely bring the count back
    // to two.
    EXPECT_EQ(ObjectBounds(doc().objects.front()), Centred(1440, 1440));

    // The cut copy pastes back in the middle.
    edit::DeselectAll(editView());
    frame->dispatchCommand(CommandId::Paste);
    // The original, the duplicate restored by Undo and the pasted one: Undo leaves the clipboard's
    // contents usable.
    EXPECT_EQ(doc().objects.size(), 3u);
}

TEST_F(ClipboardWindowTest, TextFromAnotherProgramPastesAsATextObject) {
    // The literal is split because the e would otherwise be read as another hex digit of \x9F.
    QApplication::clipboard()->setText(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                         "e"));
    frame->dispatchCommand(CommandId::Paste);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(doc().objects.front().type, ObjectType::Text);
    // UTF-8 from the clipboard is stored as one byte per character: C3 BC becomes FC and C3 9F
    // becomes DF.
    EXPECT_EQ(doc().objects.front().as<TextGeometry>().text, "Gr\xFC\xDF"
                                                             "e");
    EXPECT_EQ(ObjectBounds(doc().objects.front()), Centred(2880, 1440));
}

TEST_F(ClipboardWindowTest, PasteSpecialOnASymbolPastesItsMembersWhenChosen) {
    DrawObject& symbol = *CreateObject(doc(), ObjectType::Symbol);
    SymbolGeometry& g = symbol.as<SymbolGeometry>();
    g.box = {1440, 1440, 2880, 2880};
    for (const Rect box : {Rect{0, 0, 100, 100}, Rect{200, 200, 300, 300}}) {
        auto member = MakeObject(ObjectType::Rectangle);
        member->as<BoxGeometry>().box = box;
        // The symbol takes over ownership of the member.
        g.children.pushBack(std::move(member));
    }
    g.childrenWord = 1;
    edit::SetSelected(editView(), symbol, true);
    frame->dispatchCommand(CommandId::Copy);
    frame->updateMenuState();
    ASSERT_TRUE(frame->action(CommandId::PasteSpecial)->isEnabled());

    dialogs.pasteSpecialAnswer = 0; // Cancel: nothing happens
    frame->dispatchCommand(CommandId::PasteSpecial);
    EXPECT_EQ(doc().objects.size(), 1u);

    dialogs.pasteSpecialAnswer = kPasteSeparate;
    frame->dispatchCommand(CommandId::PasteSpecial);
    // A plain paste beside the symbol would leave more than two objects or a Symbol at one end of
    // the list.
    ASSERT_EQ(doc().objects.size(), 2u); // the symbol was replaced by its two members
    EXPECT_EQ(doc().objects.front().type, ObjectType::Rectangle);
    EXPECT_EQ(doc().objects.back().type, ObjectType::Rectangle);
    EXPECT_EQ(app.pasteSpecialMethod, kPasteSeparate);
}

TEST_F(ClipboardWindowTest, DamagedObjectsAreRefusedAndTheSelectionStays) {
    RedBox({1440, 1440, 2880, 2880});
    auto* data = new QMimeData;
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    data->setData("application/x-quillet-objects", QByteArray("\x01\x00\x03", 3));
    // The clipboard takes ownership of data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    // The answer is scripted before the command that asks, and TearDown checks that it was used.
    prompter.answer(platform::PromptAnswer::Ok);
    frame->dispatchCommand(CommandId::Paste);
    ASSERT_EQ(prompter.questions().size(), 1u);
    // rfind with position 0 yields 0 only when the text starts with this phrase.
    EXPECT_EQ(prompter.questions()[0].text.rfind("The objects on the clipboard are damaged", 0), 0u);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R1440});
    EXPECT_EQ(doc().objects.front().selected, 1);
}

TEST_F(ClipboardWindowTest, AMetafileAloneOnTheClipboardPastesAsAPictureThatShows) {
    RedBox({1440, 1440, 2880, 2160});
    frame->dispatchCommand(CommandId::Copy);
    // Taken out before setMimeData below replaces the clipboard's contents.
    const QByteArray wmf = QApplication::clipboard()->mimeData()->data("image/x-wmf");
    ASSERT_FALSE(wmf.isEmpty());
    auto* data = new QMimeData;
    data->setData("image/x-wmf", wmf);
    QApplication::clipboard()->setMimeData(data);
    edit::DeselectAll(editView());
    frame->updateMenuState();
    ASSERT_TRUE(frame->action(CommandId::Paste)->isEnabled());

    frame->dispatchCommand(CommandId::Paste);

    ASSERT_EQ(doc().objects.size(), 2u);
    EXPECT_EQ(doc().objects.front().type, ObjectType::Metafile);
    // No size comes with it: 100 × 100 pixels, centred.
    const Rect expected = Centred(1500, 1500);
    // 100 pixels × 15 = 1500 units each way.
    EXPECT_EQ(ObjectBounds(doc().objects.front()), expected);
    const QImage pixels = shown();
    const QPoint middle = At((expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2);
    // The client is over 860 pixels wide, so the middle lies beyond 6450 units, well clear of the
    // original red box ending at 2880. The red can only come from the picture.
    EXPECT_EQ(pixels.pixel(middle) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(ClipboardWindowTest, ADamagedMetafileIsRefusedAndTheSelectionStays) {
    RedBox({1440, 1440, 2880, 2880});
    auto* data = new QMimeData;
    data->setData("image/x-wmf", QByteArray("\x01\x00\x09\x00\x00\x03", 6));
    QApplication::clipboard()->setMimeData(data);
    frame->updateMenuState();
    // Paste is offered for the format alone; the damage comes to light only when the command runs.
    EXPECT_TRUE(frame->action(CommandId::Paste)->isEnabled());
    prompter.answer(platform::PromptAnswer::Ok);
    frame->dispatchCommand(CommandId::Paste);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text.rfind("The metafile picture on the clipboard is damaged", 0), 0u);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R1440});
    // The refusal must come before anything is deselected.
    EXPECT_EQ(doc().objects.front().selected, 1);
}

} // namespace
} // namespace quillet::shell
