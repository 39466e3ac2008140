/*
 * Checks the operations that create, measure, delete and number objects in a drawing document.
 * Each test starts from a fresh document built over shared styles, adds objects to it, and then
 * looks at the document's own fields or at what the recording view was told. Newer objects sit
 * nearer the front of the list, so expected orders run against the order of creation.
 */
#include "model/ObjectOperations.h"
#include "model/DocumentView.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/GroupNumbers.h"
#include "model/SharedStyles.h"

#include <gtest/gtest.h>

namespace quillet::model {
namespace {

// Keeps what the deletion under test reports to its view. It stores each object's bounds by value,
// since a deleted object can no longer be asked for them afterwards.
class RecordingView final : public DocumentView {
public:
    explicit RecordingView(DrawingDocument& d) : m_document(d) {}
    DrawingDocument& document() override { return m_document; }
    void invalidateObjectArea(const DrawObject& o) override { invalidated.push_back(ObjectBounds(o)); }
    void invalidateSelectionHandles(const Rect& r) override { handles.push_back(r); }
    void documentChanged() override { ++changes; }
    std::vector<Rect> invalidated;
    std::vector<Rect> handles;
    int changes = 0;

private:
    DrawingDocument& m_document;
};

class ObjectOperationsTest : public ::testing::Test {
protected:
    // Declaration order matters here: shared is built on realiser, doc on shared, and view holds a
    // reference to *doc, so each must be constructed after the one it uses and destroyed before
    // it.
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    RecordingView view{*doc};

    DrawObject& Box(std::int16_t left, bool selected = false) {
        DrawObject& o = *CreateObject(*doc, ObjectType::Rectangle);
        // left + 10 is computed as int, and the braces refuse a narrowing conversion, hence the
        // cast.
        o.as<BoxGeometry>().box = {left, 0, static_cast<std::int16_t>(left + 10), 10};
        o.selected = selected ? 1 : 0;
        return o;
    }
};

TEST_F(ObjectOperationsTest, NewDrawingDefaults) {
    EXPECT_EQ(doc->rulerShown, 1);
    EXPECT_EQ(doc->gridShown, 1);
    EXPECT_EQ(doc->snapToGrid, 1);
    EXPECT_TRUE(doc->objects.empty());
    EXPECT_EQ(FaceNameString(doc->currentFont.faceName), "Helv");
    EXPECT_EQ(doc->currentFont.pointSize, 8);
    EXPECT_EQ(doc->currentFill, 0);
    EXPECT_EQ(doc->currentPen, 0);
    for (const FontEntry& e : doc->fontTable) {
        EXPECT_FALSE(e.inUse());
    }
}

TEST_F(ObjectOperationsTest, NewObjectsGoInFront) {
    DrawObject& first = Box(0);
    Box(100);
    DrawObject& third = Box(200);
    EXPECT_EQ(&doc->objects.front(), &third);
    EXPECT_EQ(&doc->objects.back(), &first);
    EXPECT_EQ(third.selected, 0);
    EXPECT_EQ(third.group, 0);
}

TEST_F(ObjectOperationsTest, LineBoundsAreNormalised) {
    DrawObject& line = *CreateObject(*doc, ObjectType::Line);
    line.as<LineGeometry>() = {{500, 300}, {100, 700}};
    EXPECT_EQ(ObjectBounds(line), (Rect{100, 300, 500, 700}));
}

TEST_F(ObjectOperationsTest, DeleteWithNothingSelectedOnlyClearsTheSelection) {
    Box(0);
    // The state claims one selected object while no object has its selected flag set. Deletion
    // must go by the flags, remove nothing and still reset this stale state.
    doc->selectionState = SelectionState::One;
    doc->selectedObject = &doc->objects.front();
    EXPECT_EQ(DeleteSelectedObjects(view), 0u);
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(view.changes, 0);
    EXPECT_EQ(doc->selectionState, SelectionState::None);
    EXPECT_EQ(doc->selectedObject, nullptr);
    EXPECT_EQ(doc->objects.size(), 1u);
}

TEST_F(ObjectOperationsTest, DeleteSelectedKeepsTheOrderOfTheRest) {
    Box(0, true); // back-most
    DrawObject& b = Box(100);
    Box(200, true);
    DrawObject& d = Box(300);
    Box(400, true); // head
    // Runs from the back box's left edge, 0, to the head box's right edge, 400 + 10.
    doc->selectionBounds = {0, 0, 410, 10};
    EXPECT_EQ(DeleteSelectedObjects(view), 3u);
    ASSERT_EQ(doc->objects.size(), 2u);
    EXPECT_EQ(&doc->objects.front(), &d);
    EXPECT_EQ(&doc->objects.back(), &b);
    EXPECT_EQ(view.invalidated.size(), 3u);
    EXPECT_EQ(view.handles, (std::vector<Rect>{{0, 0, 410, 10}}));
    EXPECT_EQ(doc->modified, 1);
    EXPECT_EQ(view.changes, 1);
}

TEST_F(ObjectOperationsTest, UnusedGroupNumberIsTheSmallestMissing) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> groups;
        std::uint16_t expected;
    } cases[] = {
        {"empty", {}, 1},           {"ungrouped only", {0, 0}, 1}, {"1 and 2 taken", {2, 0, 1}, 3},
        {"gap at 2", {3, 1, 4}, 2}, {"only large", {900}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups left from the preceding case would otherwise count as taken.
        FreeDocumentObjects(*doc);
        for (const std::uint16_t g : c.groups) {
            Box(0).group = g;
        }
        EXPECT_EQ(UnusedGroupNumber(*doc), c.expected);
    }
    // Groups inside symbols do not count.
    FreeDocumentObjects(*doc);
    DrawObject& symbol = *CreateObject(*doc, ObjectType::Symbol);
    auto child = MakeObject(ObjectType::Line);
    child->group = 1;
    symbol.as<SymbolGeometry>().children.pushBack(std::move(child));
    EXPECT_EQ(UnusedGroupNumber(*doc), 1);
}

} // namespace
} // namespace quillet::model
