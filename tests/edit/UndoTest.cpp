#include "edit/Undo.h"

#include "edit/ObjectInsertion.h"
#include "edit/Selection.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/ObjectRecordCodec.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillet::edit {
namespace {

using namespace model;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using testing::FakeEditView;
using testing::ScriptedPrompter;

Rect R(int l, int t, int r, int b) {
    return {static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
            static_cast<std::int16_t>(b)};
}

// Makes every allocation through the view's allocator fail while it lives.
class ExhaustedMemory {
public:
    explicit ExhaustedMemory(FakeEditView& view) : m_view(view) { m_view.memory.exhausted = true; }
    ~ExhaustedMemory() { m_view.memory.exhausted = false; }
    ExhaustedMemory(const ExhaustedMemory&) = delete;
    ExhaustedMemory& operator=(const ExhaustedMemory&) = delete;

private:
    FakeEditView& m_view;
};

class UndoTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    ScriptedPrompter prompter;
    FakeEditView view{*doc, prompter};

    // A filled rectangle with its own pen, as a drawing tool makes it.
    DrawObject& Box(Rect box, std::uint8_t red = 10, std::uint16_t group = 0) {
        const std::uint16_t pen = *FindOrAddPen(*doc, 1, 30, red, 0, 0);
        const std::uint16_t fill = *FindOrAddBrush(*doc, 0, 2, 0, red, 0);
        DrawObject& o = *CreateObject(*doc, ObjectType::Rectangle);
        o.as<BoxGeometry>().box = box;
        o.pen = pen;
        o.fill = fill;
        o.group = group;
        return o;
    }
    const PenEntry& PenOf(const DrawObject& o) const { return doc->penTable.at(o.pen - 1u); }
    const BrushEntry& FillOf(const DrawObject& o) const { return doc->brushTable.at(o.fill - 1u); }
    std::vector<Rect> Boxes() const {
        std::vector<Rect> boxes;
        for (const DrawObject& o : doc->objects) {
            boxes.push_back(ObjectBounds(o));
        }
        return boxes;
    }
    std::vector<int> Flags() const {
        std::vector<int> flags;
        for (const DrawObject& o : doc->objects) {
            flags.push_back(o.selected);
        }
        return flags;
    }
    void ExpectMemoryMessage() {
        ASSERT_EQ(prompter.questions().size(), 1u);
        const auto& q = prompter.questions()[0];
        EXPECT_EQ(q.caption, "Quillet");
        EXPECT_EQ(q.text, "Insufficient Memory For Undo Buffer");
        EXPECT_EQ(q.buttons, PromptButtons::Ok);
        EXPECT_EQ(q.icon, PromptIcon::Exclamation);
    }
};

TEST_F(UndoTest, SnapshotHoldsTheSelectionBehindItsHeader) {
    DrawObject& back = Box(R(0, 0, 10, 10));
    Box(R(20, 20, 30, 30));
    DrawObject& front = *CreateObject(*doc, ObjectType::Text);
    front.as<TextGeometry>() = {R(5, 5, 50, 50), "hello"};
    SetSelected(view, back, true);
    SetSelected(view, front, true);

    const auto buffer = SnapshotSelection(view);
    ASSERT_TRUE(buffer);
    const std::size_t expected = 6 + SerializedSize(back) + SerializedSize(front);
    ASSERT_EQ(buffer->size(), expected);
    EXPECT_EQ((*buffer)[0] | (*buffer)[1] << 8, 0); // undone
    EXPECT_EQ(
        static_cast<std::size_t>((*buffer)[2] | (*buffer)[3] << 8 | (*buffer)[4] << 16 | (*buffer)[5] << 24),
        expected);
    EXPECT_EQ((*buffer)[6], static_cast<std::uint8_t>(ObjectType::Text)); // front to back
    EXPECT_EQ(UndoKindOf(view), UndoKind::None);                          // the record is not touched

    SetSelected(view, back, false);
    SetSelected(view, front, false);
    const auto empty = SnapshotSelection(view);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, (std::vector<std::uint8_t>{0, 0, 6, 0, 0, 0}));
}

TEST_F(UndoTest, CreationUndoneAndRedone) {
    DrawObject& older = Box(R(0, 0, 100, 100));
    DrawObject& made = Box(R(200, 200, 300, 300), 99);
    SetSelected(view, made, true);
    RecordCreated(view, made);
    ASSERT_EQ(UndoKindOf(view), UndoKind::Created);

    UndoCommand(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 100, 100)});
    EXPECT_EQ(UndoKindOf(view), UndoKind::Created); // still there: Undo redoes
    EXPECT_EQ(doc->selectionState, SelectionState::None);

    // Something moved into the old place in front is behind the restored object.
    SetSelected(view, older, false);
    view.clearLog();
    UndoCommand(view);
    ASSERT_EQ(doc->objects.size(), 2u);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(200, 200, 300, 300), R(0, 0, 100, 100)}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0}));
    EXPECT_EQ(doc->selectionState, SelectionState::One);
    EXPECT_EQ(doc->selectedObject, &doc->objects.front());
    EXPECT_EQ(PenOf(doc->objects.front()).red, 99);
    EXPECT_EQ(view.objectAreas, std::vector<const DrawObject*>{&doc->objects.front()});
    EXPECT_EQ(view.changes, 1);

    UndoCommand(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 100, 100)});
}

TEST_F(UndoTest, ClearUndoneRestoresObjectsInFrontWithSelectionAndStyles) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1, 7);
    DrawObject& b = Box(R(100, 50, 120, 60), 2, 7);
    Box(R(500, 500, 510, 510), 3);
    DrawObject& c = Box(R(-40, 20, 0, 30), 4);
    for (DrawObject* o : {&a, &b, &c}) {
        SetSelected(view, *o, true);
    }
    ClearSelection(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(500, 500, 510, 510)});
    EXPECT_EQ(doc->modified, 1);
    // The styles of the deleted objects go from the tables; undo must bring them back by value.
    ReclaimPens(*doc);
    ReclaimBrushes(*doc);

    doc->modified = 0;
    view.selectionHandles.clear();
    UndoCommand(view);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(-40, 20, 0, 30), R(100, 50, 120, 60), R(0, 0, 10, 10),
                                          R(500, 500, 510, 510)}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(doc->selectionState, SelectionState::Several);
    EXPECT_EQ(doc->selectionBounds, R(-40, 0, 120, 60));
    // The group handles at the corners of the union lie outside every object; they are repainted.
    EXPECT_EQ(view.selectionHandles, std::vector<Rect>{R(-40, 0, 120, 60)});
    EXPECT_EQ(doc->modified, 1);
    const std::uint8_t reds[] = {4, 2, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        const DrawObject& o = doc->objects.at(i);
        EXPECT_EQ(PenOf(o).red, reds[i]);
        EXPECT_EQ(PenOf(o).width, 30);
        EXPECT_EQ(FillOf(o).green, reds[i]);
        EXPECT_EQ(o.group, i == 0 ? 0 : 7);
    }

    UndoCommand(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(500, 500, 510, 510)});
    UndoCommand(view);
    EXPECT_EQ(doc->objects.size(), 4u);
}

TEST_F(UndoTest, ChangeUndoneGivesTheOldObjectsAndRedoTheNew) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    DrawObject& b = Box(R(30, 0, 40, 10), 1);
    Box(R(60, 0, 70, 10), 5); // in front, not selected
    SetSelected(view, a, true);
    SetSelected(view, b, true);
    RecordChanged(view);
    const std::uint16_t newFill = *FindOrAddBrush(*doc, 0, 0, 0, 200, 0);
    a.fill = newFill;
    b.fill = newFill;
    ReclaimBrushes(*doc);

    UndoCommand(view);
    ASSERT_EQ(doc->objects.size(), 3u);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(30, 0, 40, 10), R(0, 0, 10, 10), R(60, 0, 70, 10)}));
    EXPECT_EQ(FillOf(doc->objects.at(0)).green, 1);
    EXPECT_EQ(FillOf(doc->objects.at(1)).green, 1);
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(UndoKindOf(view), UndoKind::Changed);

    UndoCommand(view);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(30, 0, 40, 10), R(0, 0, 10, 10), R(60, 0, 70, 10)}));
    EXPECT_EQ(FillOf(doc->objects.at(0)).green, 200);
    EXPECT_EQ(FillOf(doc->objects.at(1)).green, 200);
}

TEST_F(UndoTest, PasteOverNothingUndoneAndRedone) {
    Box(R(0, 0, 10, 10));
    RecordPasted(view); // nothing selected: the record holds no object
    DrawObject& p = Box(R(50, 50, 60, 60), 9);
    DrawObject& q = Box(R(70, 50, 80, 60), 9);
    SetSelected(view, p, true);
    SetSelected(view, q, true);

    UndoCommand(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    EXPECT_EQ(doc->selectionState, SelectionState::None);
    UndoCommand(view);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(70, 50, 80, 60), R(50, 50, 60, 60), R(0, 0, 10, 10)}));
    EXPECT_EQ(doc->selectionState, SelectionState::Several);
    EXPECT_EQ(doc->selectionBounds, R(50, 50, 80, 60));
    EXPECT_EQ(UndoKindOf(view), UndoKind::Pasted);
}

// One drawing in which a Clear is undone: a text, boxes with their own and shared styles and a
// symbol whose child has a pen of its own; the one box behind and the one in front stay.
struct ClearedDrawing {
    explicit ClearedDrawing(SharedStyles& shared, ScriptedPrompter& prompter)
        : doc(NewDrawingDocument(shared)), view(*doc, prompter) {
        auto box = [&](Rect r, std::uint8_t red) -> DrawObject& {
            DrawObject& o = *CreateObject(*doc, ObjectType::Rectangle);
            o.as<BoxGeometry>().box = r;
            o.pen = *FindOrAddPen(*doc, 1, 30, red, 0, 0);
            o.fill = *FindOrAddBrush(*doc, 0, 2, 0, red, 0);
            return o;
        };
        box(R(500, 500, 510, 510), 3); // behind, not selected
        DrawObject& text = *CreateObject(*doc, ObjectType::Text);
        text.as<TextGeometry>() = {R(5, 5, 50, 50), "held"};
        text.pen = *FindOrAddFont(*doc, "Tms Rmn", 12, 1, 0, 0);
        DrawObject& a = box(R(0, 0, 10, 10), 1);
        DrawObject& symbol = *CreateObject(*doc, ObjectType::Symbol);
        symbol.as<SymbolGeometry>().box = R(-40, 20, 0, 30);
        auto child = MakeObject(ObjectType::Line);
        child->as<LineGeometry>() = {{-40, 20}, {0, 30}};
        child->pen = *FindOrAddPen(*doc, 0, 0, 0, 0, 77);
        symbol.as<SymbolGeometry>().children.pushBack(std::move(child));
        DrawObject& b = box(R(100, 50, 120, 60), 1); // shares a's styles
        box(R(200, 200, 210, 210), 5);               // in front, not selected
        // The handle words a drawing read from a file keeps for its objects.
        std::uint16_t word = 0x4410;
        for (DrawObject& o : doc->objects) {
            o.handles = {word, static_cast<std::uint16_t>(word + 4), static_cast<std::uint16_t>(word + 8)};
            word += 0x20;
        }
        symbol.as<SymbolGeometry>().children.front().handles = {0x7000, 0x7004, 0x7008};
        SelectionBatch batch(view);
        for (DrawObject* o : {&text, &a, &symbol, &b}) {
            batch.set(*o, true);
        }
        batch.finish();
        // What decides an invalidated area: the object's type, whether it has a pen, its geometry.
        view.onObjectArea = [this](const DrawObject& o) {
            std::vector<std::uint8_t> bytes;
            ByteWriter out(bytes);
            WritePayload(out, o, 0, 0);
            areas.push_back(std::to_string(static_cast<int>(o.type)) + (o.pen != 0 ? "p" : "") +
                            std::string(bytes.begin(), bytes.end()));
        };
    }
    void clearLog() {
        view.clearLog();
        areas.clear();
    }
    // Frees the styles only the cleared objects used and takes one of their places with another.
    void reuseStyles() {
        ReclaimStyles(*doc);
        FindOrAddPen(*doc, 3, 9, 9, 9, 9);
        FindOrAddFont(*doc, "Courier", 8, 0, 0, 0);
    }
    // Everything the Undo leaves: the objects' bytes and flags, the drawing's file bytes, the
    // tables with their use counts, the selection, and what was invalidated and whether the change
    // was told.
    std::string state() const {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteObjectStream(out, *doc, true, 0, 0, doc->objects);
        WriteDrawing(out, *doc);
        std::string s(bytes.begin(), bytes.end());
        auto positionOf = [&](const DrawObject* o) {
            std::size_t i = 0;
            for (const DrawObject& each : doc->objects) {
                if (&each == o) {
                    return i;
                }
                ++i;
            }
            return i;
        };
        for (const DrawObject& o : doc->objects) {
            s += " f" + std::to_string(o.selected);
        }
        for (std::size_t i = 0; i < kStyleTableSize; ++i) {
            const PenEntry& p = doc->penTable[i];
            const BrushEntry& b = doc->brushTable[i];
            const FontEntry& f = doc->fontTable[i];
            s += " p" + std::to_string(p.dash) + "," + std::to_string(p.width) + "," + std::to_string(p.red) +
                 "," + std::to_string(p.blue) + "/" + std::to_string(doc->penSlots[i]) + "x" +
                 std::to_string(p.useCount);
            s += " b" + std::to_string(b.hatch) + "," + std::to_string(b.green) + "/" +
                 std::to_string(doc->brushSlots[i]) + "x" + std::to_string(b.useCount);
            s += " t" + std::to_string(f.pointSize) + "/" + std::to_string(doc->fontSlots[i]) + "x" +
                 std::to_string(f.useCount);
        }
        s += " state" + std::to_string(static_cast<int>(doc->selectionState));
        const Rect& r = doc->selectionBounds;
        s += " bounds" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom);
        s += " one" + std::to_string(positionOf(doc->selectedObject));
        // The pending region is the union of the areas, whatever their order.
        std::vector<std::string> sorted = areas;
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& area : sorted) {
            s += " area" + area;
        }
        for (const Rect& h : view.selectionHandles) {
            s += " handles" + std::to_string(h.left) + "," + std::to_string(h.bottom);
        }
        s += " told" + std::to_string(view.changes > 0) + " modified" + std::to_string(doc->modified);
        return s;
    }
    // Moves the selected objects, gives the boxes a new pen and fill and the text another font.
    void change() {
        const std::uint16_t pen = *FindOrAddPen(*doc, 2, 15, 40, 0, 0);
        const std::uint16_t fill = *FindOrAddBrush(*doc, 0, 0, 0, 40, 0);
        const std::uint16_t font = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
        for (DrawObject& o : doc->objects) {
            if (o.selected == 0) {
                continue;
            }
            MoveObjectBy(view, o, 7, -3);
            if (o.type == ObjectType::Rectangle) {
                o.pen = pen;
                o.fill = fill;
            } else if (o.type == ObjectType::Text) {
                o.pen = font;
            }
        }
    }

    std::unique_ptr<DrawingDocument> doc;
    FakeEditView view;
    std::vector<std::string> areas; // each invalidated object's area, as it was then
};

// A Clear whose record holds its objects and one whose record holds their stream leave the same
// drawing, selection, style tables and invalidation at every Undo: put back, deleted again, and
// put back again.
TEST_F(UndoTest, HeldClearUndoesAsAStreamOfItsObjectsWould) {
    ClearedDrawing streamed(shared, prompter);
    ClearedDrawing held(shared, prompter);
    RecordDeleted(streamed.view);
    DeleteSelectedObjects(streamed.view);
    ClearSelection(held.view);
    ASSERT_TRUE(held.view.record.held);
    EXPECT_EQ(held.state(), streamed.state());
    EXPECT_EQ(held.doc->objects.size(), 2u);
    for (ClearedDrawing* d : {&streamed, &held}) {
        d->reuseStyles();
    }
    for (int round = 0; round < 3; ++round) {
        for (ClearedDrawing* d : {&streamed, &held}) {
            d->clearLog();
            d->doc->modified = 0;
            UndoCommand(d->view);
        }
        EXPECT_EQ(held.state(), streamed.state()) << "Undo " << round + 1;
        EXPECT_EQ(held.doc->objects.size(), round % 2 == 0 ? 6u : 2u);
        EXPECT_EQ(UndoKindOf(held.view), UndoKind::Deleted);
    }
    EXPECT_TRUE(prompter.questions().empty());
}

// A change whose record holds the objects themselves once undone leaves what a record that keeps
// their stream throughout leaves (a Paste's of the selection, when nothing on the clipboard is
// understood, does) at every Undo: with the styles reclaimed and reused after the change, an
// unchanged object selected besides, a second change, whose Undo reads over the objects the first
// one's record held, and nothing selected.
TEST_F(UndoTest, HeldChangeUndoesAsAStreamOfItsObjectsWould) {
    SharedStyles otherShared{realiser}; // each drawing's slots are numbered alike
    ClearedDrawing streamed(shared, prompter);
    ClearedDrawing held(otherShared, prompter);
    const auto changeBoth = [&] {
        RecordPasted(streamed.view);
        RecordChanged(held.view);
        for (ClearedDrawing* d : {&streamed, &held}) {
            d->change();
            d->reuseStyles();
        }
    };
    changeBoth();
    for (int round = 0; round < 8; ++round) {
        if (round == 5) {
            changeBoth();
            EXPECT_EQ(held.view.record.unwanted.size(), 5u);
        }
        for (ClearedDrawing* d : {&streamed, &held}) {
            if (round == 2) {
                SetSelected(d->view, d->doc->objects.back(), true);
            } else if (round == 4) {
                d->reuseStyles();
            } else if (round == 6) {
                for (DrawObject& o : d->doc->objects) {
                    SetSelected(d->view, o, false);
                }
            }
            d->clearLog();
            d->doc->modified = 0;
            UndoCommand(d->view);
        }
        if (round == 7) {
            // A stream of no objects deletes the selection and leaves its styles in the tables; the
            // held record's exchange frees them.
            ReclaimStyles(*streamed.doc);
        }
        EXPECT_EQ(held.state(), streamed.state()) << "Undo " << round + 1;
        EXPECT_EQ(UndoKindOf(held.view), UndoKind::Changed);
        ASSERT_TRUE(held.view.record.held);
    }
    EXPECT_EQ(held.doc->objects.size(), 5u); // the last Undo took out what the one before brought
    EXPECT_TRUE(prompter.questions().empty());
}

// An Undo of a change whose old styles find no room in a full table says so and leaves the changed
// objects where they are, instead of taking them away and bringing nothing back.
TEST_F(UndoTest, AChangeWhoseStylesFindNoRoomStaysWithAMessage) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    SetSelected(view, a, true);
    RecordChanged(view);
    a.pen = *FindOrAddPen(*doc, 0, 5, 200, 0, 0);
    ReclaimPens(*doc);
    for (int i = 0; FindOrAddPen(*doc, 0, 7, 0, static_cast<std::uint8_t>(i), 0); ++i) {
        ASSERT_LT(i, 256);
    }
    prompter.answer(PromptAnswer::Ok);
    UndoCommand(view);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              "The objects cannot be brought back: the drawing already holds 256 line styles.");
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    EXPECT_EQ(PenOf(doc->objects.front()).red, 200);
    EXPECT_EQ(Flags(), std::vector<int>{1});
    EXPECT_EQ(doc->selectionState, SelectionState::One);
}

// The Undo of a Clear's Undo takes out what is selected then; the next Undo brings back those
// objects, not the cleared ones again beside one that stayed.
TEST_F(UndoTest, ClearRedoneOverAChangedSelectionBringsBackWhatItTook) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    DrawObject& b = Box(R(20, 0, 30, 10), 2);
    SelectionBatch batch(view);
    batch.set(a, true);
    batch.set(b, true);
    batch.finish();
    ClearSelection(view);
    UndoCommand(view);
    SetSelected(view, doc->objects.at(1), false); // a, behind b
    UndoCommand(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    UndoCommand(view);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(20, 0, 30, 10), R(0, 0, 10, 10)}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0}));
    EXPECT_EQ(doc->selectionState, SelectionState::One);
    EXPECT_EQ(doc->selectedObject, &doc->objects.front());
}

TEST_F(UndoTest, ClearWithoutMemoryStillDeletesAndLeavesNoRecord) {
    DrawObject& a = Box(R(0, 0, 10, 10));
    RecordChanged(view); // of nothing: its buffer is too small to take the Clear's snapshot
    SetSelected(view, a, true);
    prompter.answer(PromptAnswer::Ok);
    {
        ExhaustedMemory exhausted(view);
        ClearSelection(view);
    }
    ExpectMemoryMessage();
    EXPECT_TRUE(doc->objects.empty());
    EXPECT_EQ(UndoKindOf(view), UndoKind::None);
    UndoCommand(view);
    EXPECT_TRUE(doc->objects.empty());
}

TEST_F(UndoTest, CreationRecordWithoutMemory) {
    DrawObject& a = Box(R(0, 0, 10, 10));
    SetSelected(view, a, true);
    prompter.answer(PromptAnswer::Ok);
    ExhaustedMemory exhausted(view);
    RecordCreated(view, a);
    ExpectMemoryMessage();
    EXPECT_EQ(UndoKindOf(view), UndoKind::None);
}

TEST_F(UndoTest, ExchangeWithoutMemoryChangesNothing) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    SetSelected(view, a, true);
    RecordChanged(view);
    a.as<BoxGeometry>().box = R(5, 5, 15, 15);
    const auto before = view.record.buffer;
    prompter.answer(PromptAnswer::Ok);
    {
        ExhaustedMemory exhausted(view);
        UndoCommand(view);
    }
    ExpectMemoryMessage();
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(5, 5, 15, 15)});
    EXPECT_EQ(UndoKindOf(view), UndoKind::Changed);
    EXPECT_EQ(view.record.buffer, before);
    UndoCommand(view); // memory again: the change is taken back
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
}

TEST_F(UndoTest, TextEditTakesTheCommand) {
    DrawObject& a = Box(R(0, 0, 10, 10));
    SetSelected(view, a, true);
    ClearSelection(view);
    view.textEditActive = true;
    UndoCommand(view);
    EXPECT_EQ(view.textUndos, 1);
    EXPECT_TRUE(doc->objects.empty());
    view.textEditActive = false;
    UndoCommand(view);
    EXPECT_EQ(doc->objects.size(), 1u);
}

TEST_F(UndoTest, InsertedStreamGoesInFrontSelectedAndARefusedOneInsertsNothing) {
    // The stream comes from another drawing with a style this one lacks.
    auto source = NewDrawingDocument(shared);
    FakeEditView sourceView(*source, prompter);
    DrawObject& line = *CreateObject(*source, ObjectType::Line);
    line.as<LineGeometry>() = {{300, 10}, {100, 90}};
    line.pen = *FindOrAddPen(*source, 2, 45, 1, 2, 3);
    DrawObject& box = *CreateObject(*source, ObjectType::Rectangle);
    box.as<BoxGeometry>().box = R(0, 50, 20, 400);
    std::vector<std::uint8_t> stream;
    ByteWriter out(stream);
    WriteObjectStream(out, *source, true, 0, 0, source->objects);

    Box(R(1000, 1000, 1010, 1010));
    const auto bounds = InsertObjectStream(view, stream);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, R(0, 10, 300, 400));
    EXPECT_EQ(Boxes(),
              (std::vector<Rect>{R(0, 50, 20, 400), R(100, 10, 300, 90), R(1000, 1000, 1010, 1010)}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 0}));
    const PenEntry& pen = PenOf(doc->objects.at(1));
    EXPECT_EQ(std::tuple(pen.dash, pen.width, pen.red, pen.green, pen.blue), std::tuple(2, 45, 1, 2, 3));

    std::vector<std::uint8_t> truncated(stream.begin(), stream.end() - 3);
    EXPECT_FALSE(InsertObjectStream(view, truncated));
    EXPECT_EQ(doc->objects.size(), 3u);
}

// The Undo of a paste of three objects over one: the one is read over the front pasted object (of
// another kind), the other two go, and the areas of all three are invalidated; Redo gives the
// three back in their order.
TEST_F(UndoTest, PasteOfMoreObjectsUndoneReadsOverOneAndDropsTheOthers) {
    Box(R(100, 100, 110, 110), 3); // behind, not selected
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    SetSelected(view, a, true);
    RecordPasted(view);
    DeleteSelectedObjects(view);
    DrawObject& line = *CreateObject(*doc, ObjectType::Line);
    line.as<LineGeometry>() = {{40, 40}, {20, 20}};
    DrawObject& text = *CreateObject(*doc, ObjectType::Text);
    text.as<TextGeometry>() = {R(50, 50, 90, 60), "pasted"};
    text.pen = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
    DrawObject& b = Box(R(60, 0, 70, 10), 2);
    SelectionBatch batch(view);
    for (DrawObject* o : {&line, &text, &b}) {
        batch.set(*o, true);
    }
    batch.finish();
    const std::vector<const DrawObject*> pasted{&b, &text, &line};
    view.clearLog();

    UndoCommand(view);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(0, 0, 10, 10), R(100, 100, 110, 110)}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0}));
    EXPECT_EQ(FillOf(doc->objects.front()).green, 1);
    EXPECT_EQ(doc->objects.front().type, ObjectType::Rectangle);
    EXPECT_EQ(doc->selectionState, SelectionState::One);
    EXPECT_EQ(doc->selectedObject, &doc->objects.front());
    ASSERT_GE(view.objectAreas.size(), 4u);
    EXPECT_EQ(std::vector<const DrawObject*>(view.objectAreas.begin(), view.objectAreas.begin() + 3), pasted);
    EXPECT_EQ(view.objectAreas.back(), &doc->objects.front());
    EXPECT_EQ(view.selectionHandles.front(), R(20, 0, 90, 60));

    UndoCommand(view);
    ASSERT_EQ(doc->objects.size(), 4u);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(60, 0, 70, 10), R(50, 50, 90, 60), R(20, 20, 40, 40),
                                          R(100, 100, 110, 110)}));
    EXPECT_EQ(doc->objects.at(1).as<TextGeometry>().text, "pasted");
    EXPECT_EQ(doc->objects.at(2).as<LineGeometry>().p1, (Point{40, 40}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(doc->selectionBounds, R(20, 0, 90, 60));
}

// An Undo of a change keeps the storage of the buffer it read, and the next one writes into it:
// taking a change back and forth needs no new memory. The record of a change that follows keeps
// the objects the earlier record held, and its Undo reads over them: it needs none either.
TEST_F(UndoTest, ChangeUndoneTwiceMoreNeedsNoNewMemory) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    SetSelected(view, a, true);
    RecordChanged(view);
    doc->objects.front().as<BoxGeometry>().box = R(5, 5, 15, 15);
    UndoCommand(view);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    {
        ExhaustedMemory exhausted(view);
        UndoCommand(view);
        EXPECT_EQ(Boxes(), std::vector<Rect>{R(5, 5, 15, 15)});
        UndoCommand(view);
        EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    }
    RecordChanged(view);
    EXPECT_EQ(view.record.unwanted.size(), 1u);
    doc->objects.front().as<BoxGeometry>().box = R(7, 7, 17, 17);
    {
        ExhaustedMemory exhausted(view);
        UndoCommand(view);
    }
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    EXPECT_TRUE(view.record.unwanted.empty());
    EXPECT_TRUE(prompter.questions().empty());
    DiscardUndo(view);
    EXPECT_EQ(view.record.spare.capacity(), 0u);
}

struct SpareCase {
    const char* name;
    int extra;      // the storage of the record replaced: the new snapshot's size and this many bytes
    bool exhausted; // no memory to be had besides that storage
    bool recorded;  // a record is made
};

class SnapshotSpare : public UndoTest, public ::testing::WithParamInterface<SpareCase> {};

// A record written into the storage of the one it replaces holds what a snapshot of its own holds,
// and storage too small for it is never grown past the memory that can be had.
TEST_P(SnapshotSpare, HoldsTheSelectionAsASnapshotOfItsOwn) {
    DrawObject& back = Box(R(0, 0, 10, 10), 1);
    Box(R(20, 20, 30, 30), 2);
    DrawObject& front = *CreateObject(*doc, ObjectType::Text);
    front.as<TextGeometry>() = {R(5, 5, 50, 50), "hello"};
    front.pen = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
    SelectionBatch batch(view);
    batch.set(back, true);
    batch.set(front, true);
    batch.finish();
    const auto expected = SnapshotSelection(view);
    ASSERT_TRUE(expected);
    const auto storage =
        static_cast<std::size_t>(static_cast<std::ptrdiff_t>(expected->size()) + GetParam().extra);
    view.record.buffer.reserve(storage);
    ASSERT_EQ(view.record.buffer.capacity(), storage);
    if (GetParam().exhausted) {
        view.memory.exhausted = true;
    }
    if (!GetParam().recorded) {
        prompter.answer(PromptAnswer::Ok);
    }

    RecordChanged(view);
    view.memory.exhausted = false;

    if (GetParam().recorded) {
        EXPECT_TRUE(prompter.questions().empty());
        EXPECT_EQ(UndoKindOf(view), UndoKind::Changed);
        EXPECT_EQ(view.record.buffer, *expected);
        EXPECT_EQ(view.record.objects, 2u);
        back.as<BoxGeometry>().box = R(1, 1, 11, 11);
        UndoCommand(view);
        EXPECT_EQ(Boxes(), (std::vector<Rect>{R(5, 5, 50, 50), R(0, 0, 10, 10), R(20, 20, 30, 30)}));
    } else {
        ExpectMemoryMessage();
        EXPECT_EQ(UndoKindOf(view), UndoKind::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, SnapshotSpare,
                         ::testing::Values(SpareCase{"OneByteShortWithoutMemory", -1, true, false},
                                           SpareCase{"OneByteShort", -1, false, true},
                                           SpareCase{"Exactly", 0, true, true},
                                           SpareCase{"Larger", 64, true, true}),
                         [](const ::testing::TestParamInfo<SpareCase>& row) {
                             return std::string(row.param.name);
                         });

// A new record takes the storage of the one it replaces when that is large enough.
TEST_F(UndoTest, ARecordReplacingALargerOneNeedsNoNewMemory) {
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    DrawObject& b = Box(R(20, 0, 30, 10), 2);
    SelectionBatch batch(view);
    batch.set(a, true);
    batch.set(b, true);
    batch.finish();
    RecordChanged(view);
    SetSelected(view, a, false);
    {
        ExhaustedMemory exhausted(view);
        ClearSelection(view); // b alone: a snapshot smaller than the one before
    }
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(UndoKindOf(view), UndoKind::Deleted);
    EXPECT_EQ(Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    UndoCommand(view);
    EXPECT_EQ(Boxes(), (std::vector<Rect>{R(20, 0, 30, 10), R(0, 0, 10, 10)}));
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0}));
}

// The Undo of a change frees the styles only the changed objects used and keeps those that an
// unselected symbol's child uses.
TEST_F(UndoTest, ChangeUndoneReclaimsTheNewStylesAndKeepsASymbolChildsOwn) {
    DrawObject& symbol = *CreateObject(*doc, ObjectType::Symbol);
    auto child = MakeObject(ObjectType::Line);
    child->pen = *FindOrAddPen(*doc, 0, 0, 0, 0, 77);
    symbol.as<SymbolGeometry>().children.pushBack(std::move(child));
    DrawObject& a = Box(R(0, 0, 10, 10), 1);
    SetSelected(view, a, true);
    RecordChanged(view);
    a.fill = *FindOrAddBrush(*doc, 0, 0, 0, 200, 0);
    ReclaimBrushes(*doc);

    UndoCommand(view);
    const auto inUse = [](const auto& table, auto matches) {
        return std::count_if(table.begin(), table.end(),
                             [&](const auto& e) { return e.inUse != 0 && matches(e); });
    };
    EXPECT_EQ(inUse(doc->brushTable, [](const BrushEntry& e) { return e.green == 200; }), 0);
    EXPECT_EQ(inUse(doc->brushTable, [](const BrushEntry& e) { return e.green == 1; }), 1);
    EXPECT_EQ(inUse(doc->penTable, [](const PenEntry& e) { return e.blue == 77; }), 1);
    EXPECT_EQ(FillOf(doc->objects.front()).green, 1);
}

} // namespace
} // namespace quillet::edit
