// Linked symbols in real windows: a symbol copied from a library with its Copy button and pasted
// linked into drawings and other libraries follows the library symbol's edits, at once in open
// documents and on opening in closed ones, through chains of libraries.
#include "shell/LinkedSymbols.h"
#include "LibraryWindowFixture.h"
#include "edit/Selection.h"
#include "model/ByteWriter.h"
#include "model/LibraryFile.h"
#include "model/SafeSave.h"

namespace quillet::shell {
namespace {

using platform::PromptAnswer;

class LinkedSymbolsTest : public testing::LibraryWindowTest {
protected:
    DocumentWindow* NewWindow(NewFileChoice kind) {
        dialogs.newAnswer = kind;
        Run(CommandId::New);
        return frame->activeChild();
    }
    void Activate(DocumentWindow* w) {
        frame->mdiArea()->setActiveSubWindow(w->subWindow());
        QApplication::processEvents();
        ASSERT_EQ(frame->activeChild(), w);
    }
    // A rectangle dragged with the Rectangle tool in the window's view, in view pixels.
    void Draw(DocumentWindow* w, QPoint from, QPoint to) {
        Activate(w);
        if (auto* l = qobject_cast<LibraryWindow*>(w)) {
            l->palette().selectTool(tools::ToolId::Rectangle);
        } else {
            qobject_cast<DrawingWindow*>(w)->palette().selectTool(tools::ToolId::Rectangle);
        }
        view::DrawingView& v = *w->view();
        QTest::mouseEvent(QTest::MouseMove, &v, Qt::NoButton, {}, from);
        QTest::mousePress(&v, Qt::LeftButton, {}, from);
        QTest::mouseEvent(QTest::MouseMove, &v, Qt::LeftButton, {}, to);
        QTest::mouseRelease(&v, Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    void CopyFrom(LibraryWindow* l) {
        Activate(l);
        QTest::mouseClick(l->buttonBar().buttonWidget(SymbolButton::Copy), Qt::LeftButton, {},
                          QPoint(30, 17));
    }
    void PasteLinkedInto(DocumentWindow* w) {
        Activate(w);
        dialogs.pasteSpecialAnswer = kPasteLinked;
        Run(CommandId::PasteSpecial);
    }
    static const model::SymbolGeometry& Symbol(DocumentWindow* w, std::size_t i = 0) {
        return w->viewDocument()->objects.at(i).as<model::SymbolGeometry>();
    }
    static int Width(const model::Rect& r) { return r.right - r.left; }
    static int Height(const model::Rect& r) { return r.bottom - r.top; }
};

TEST_F(LinkedSymbolsTest, AnEditReachesLinkedCopiesAtOnceButNotUnlinkedOnes) {
    Draw(window, {100, 100}, {180, 150});
    CopyFrom(window);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    PasteLinkedInto(drawing);
    edit::DeselectAll(*drawing->view()); // so that the next paste adds rather than replaces
    Run(CommandId::Paste);               // a plain paste: not linked
    ASSERT_EQ(drawing->viewDocument()->objects.size(), 2u);
    EXPECT_EQ(Symbol(drawing, 0).linked, 0);
    ASSERT_EQ(Symbol(drawing, 1).linked, 1);
    const model::Rect before = Symbol(drawing, 1).box;
    drawing->viewDocument()->modified = 0;
    // Names match without regard to case.
    ASSERT_TRUE(model::SetFixedText(
        drawing->viewDocument()->objects.at(1).as<model::SymbolGeometry>().libraryPath, "LIBRARY1"));

    Draw(window, {200, 200}, {300, 260});
    const model::SymbolGeometry& linked = Symbol(drawing, 1);
    EXPECT_EQ(linked.children.size(), 2u);
    // Never resized: it takes the new content's size at its corner.
    EXPECT_EQ(linked.box.left, before.left);
    EXPECT_EQ(linked.box.top, before.top);
    EXPECT_GT(Width(linked.box), Width(before));
    EXPECT_EQ(linked.layoutBox, linked.box);
    EXPECT_TRUE(drawing->isChanged());
    EXPECT_EQ(Symbol(drawing, 0).children.size(), 1u);
}

TEST_F(LinkedSymbolsTest, AResizedCopyKeepsItsRectangleAndAnEmptiedSymbolEmptiesItsCopies) {
    Draw(window, {100, 100}, {180, 150});
    CopyFrom(window);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    PasteLinkedInto(drawing);
    auto& copy = drawing->viewDocument()->objects.front().as<model::SymbolGeometry>();
    copy.box.right = model::Word(copy.box.right + Width(copy.box)); // as a resize leaves it
    const model::Rect resized = copy.box;
    Draw(window, {100, 200}, {180, 260});
    EXPECT_EQ(copy.box, resized);
    ASSERT_EQ(copy.children.size(), 2u);
    // The content, taller now, is scaled into the unchanged rectangle.
    model::Rect inside = model::ObjectListBounds(copy.children);
    EXPECT_LE(inside.bottom - inside.top, Height(resized));
    EXPECT_GT(inside.right - inside.left, Width(copy.naturalBox));

    Activate(window);
    for (model::DrawObject& o : window->viewDocument()->objects) {
        o.selected = 1;
    }
    window->viewDocument()->selectionState = model::SelectionState::Several;
    window->viewDocument()->selectionBounds = model::ObjectListBounds(window->viewDocument()->objects);
    Run(CommandId::Clear);
    ASSERT_TRUE(window->viewDocument()->objects.empty());
    EXPECT_TRUE(copy.children.empty());
}

TEST_F(LinkedSymbolsTest, AClosedDrawingIsRefreshedWhenOpenedWhileItsLibraryIsOpen) {
    Draw(window, {100, 100}, {180, 150});
    CopyFrom(window);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    PasteLinkedInto(drawing);
    edit::DeselectAll(*drawing->view());
    Run(CommandId::Paste);
    const std::string path = Path("plan.qlp");
    dialogs.saveAnswers.push_back(path);
    Run(CommandId::SaveAs);
    Run(CommandId::Close);
    Draw(window, {200, 200}, {300, 260});
    dialogs.openAnswers.push_back(path);
    Run(CommandId::Open);
    drawing = frame->activeChild();
    ASSERT_EQ(drawing->title(), path);
    // Linked or not, both copies take what the library holds now.
    EXPECT_EQ(Symbol(drawing, 0).children.size(), 2u);
    EXPECT_EQ(Symbol(drawing, 1).children.size(), 2u);
}

TEST_F(LinkedSymbolsTest, OpeningALibraryRefreshesTheOpenDrawingsThatUseIt) {
    // Saved first, so that the copies name the library by the path it is opened from later.
    const std::string libraryPath = Path("parts.qlb");
    dialogs.saveAnswers.push_back(libraryPath);
    Run(CommandId::SaveAs);
    Draw(window, {100, 100}, {180, 150});
    CopyFrom(window);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    PasteLinkedInto(drawing);
    const std::string drawingPath = Path("plan.qlp");
    dialogs.saveAnswers.push_back(drawingPath);
    Run(CommandId::SaveAs);
    Run(CommandId::Close);
    Draw(window, {200, 200}, {300, 260}); // the drawing is closed: nothing to refresh
    Run(CommandId::Save);
    Run(CommandId::Close);
    dialogs.openAnswers = {drawingPath, libraryPath};
    Run(CommandId::Open);
    drawing = frame->activeChild();
    ASSERT_EQ(Symbol(drawing).children.size(), 1u); // its library is not open
    Run(CommandId::Open);
    EXPECT_EQ(Symbol(drawing).children.size(), 2u);
    EXPECT_TRUE(drawing->isChanged());
}

TEST_F(LinkedSymbolsTest, AnEditTravelsAlongAChainOfLibrariesToADrawing) {
    LibraryWindow* a = window;
    auto* b = qobject_cast<LibraryWindow*>(NewWindow(NewFileChoice::Library));
    auto* c = qobject_cast<LibraryWindow*>(NewWindow(NewFileChoice::Library));
    Draw(a, {100, 100}, {180, 150});
    CopyFrom(a);
    PasteLinkedInto(b);
    CopyFrom(b);
    PasteLinkedInto(c);
    CopyFrom(c);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    PasteLinkedInto(drawing);
    const auto innermost = [&] {
        const model::SymbolGeometry& inC = Symbol(drawing);                      // C's symbol
        const auto& inB = inC.children.front().as<model::SymbolGeometry>();      // B's symbol
        return inB.children.front().as<model::SymbolGeometry>().children.size(); // A's content
    };
    ASSERT_EQ(innermost(), 1u);
    Draw(a, {200, 200}, {300, 260});
    EXPECT_EQ(innermost(), 2u);
    EXPECT_TRUE(b->isChanged());
    EXPECT_TRUE(c->isChanged());
}

// Two library files whose symbols hold linked copies of each other, as no paste could make them:
// they open and pass an edit on without end.
TEST_F(LinkedSymbolsTest, LibrariesThatLinkToEachOtherOpenAndPropagateWithoutEnd) {
    const std::string pathA = Path("a.qlb");
    const std::string pathB = Path("b.qlb");
    for (const auto& [self, other] : {std::pair{pathA, pathB}, std::pair{pathB, pathA}}) {
        auto l = model::NewLibrary(app.shared);
        model::DrawObject* copy = model::CreateObject(*l->currentSymbol().drawing, model::ObjectType::Symbol);
        auto& g = copy->as<model::SymbolGeometry>();
        g.box = g.layoutBox = {0, 0, 100, 100};
        g.linked = 1;
        ASSERT_TRUE(model::SetFixedText(g.libraryPath, other));
        ASSERT_TRUE(model::SetFixedText(g.symbolNumber, "1"));
        model::CreateObject(*l->currentSymbol().drawing, model::ObjectType::Rectangle)
            ->as<model::BoxGeometry>()
            .box = {200, 200, 400, 400};
        l->dependents.push_back({});
        ASSERT_TRUE(model::SetFixedText(l->dependents[0].name, other));
        l->dependents[0].entry = 1;
        l->currentSymbol().dependentIndexes = {0};
        std::vector<std::uint8_t> bytes;
        model::ByteWriter out(bytes);
        model::WriteLibrary(out, *l);
        ASSERT_TRUE(model::WriteFileAtomically(self, bytes));
    }
    dialogs.openAnswers = {pathA, pathB};
    Run(CommandId::Open);
    Run(CommandId::Open);
    auto* b = qobject_cast<LibraryWindow*>(frame->activeChild());
    ASSERT_NE(b, nullptr);
    auto* a = qobject_cast<LibraryWindow*>(FindDocumentWindow(*frame, pathA));
    ASSERT_NE(a, nullptr);
    Draw(a, {300, 300}, {350, 350});
    EXPECT_EQ(a->viewDocument()->objects.size(), 3u);
    EXPECT_EQ(frame->documentWindows().size(), 3u);
}

// A name that the record's 128-byte field cannot hold is refused, never cut into another name.
TEST_F(LinkedSymbolsTest, ALinkFromADocumentWithTooLongANameIsRefusedWithAMessage) {
    Draw(window, {100, 100}, {180, 150});
    CopyFrom(window);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    const std::string path = Path(std::string(130, 'p') + ".qlp");
    dialogs.saveAnswers.push_back(path);
    Run(CommandId::SaveAs);
    ASSERT_EQ(drawing->documentName(), path);
    prompter.answer(PromptAnswer::Ok);
    PasteLinkedInto(drawing);
    EXPECT_NE(prompter.questions().back().text.find("longer than the 127 bytes"), std::string::npos);
    EXPECT_TRUE(library().dependents.empty());
    EXPECT_EQ(drawing->viewDocument()->objects.size(), 1u); // pasted, only not recorded
}

TEST_F(LinkedSymbolsTest, ATurnedLinkedCopyKeepsItsOrientationThroughARefresh) {
    Draw(window, {100, 100}, {260, 150}); // wider than high
    CopyFrom(window);
    DocumentWindow* drawing = NewWindow(NewFileChoice::Drawing);
    PasteLinkedInto(drawing);
    Run(CommandId::RotateRight);
    const model::SymbolGeometry& copy = Symbol(drawing);
    const std::uint16_t orientation = copy.orientation;
    ASSERT_NE(orientation, 0);
    ASSERT_GT(Height(copy.box), Width(copy.box));
    Draw(window, {100, 200}, {260, 230});
    EXPECT_EQ(copy.orientation, orientation);
    EXPECT_EQ(copy.children.size(), 2u);
    EXPECT_GT(Height(copy.box), Width(copy.box)); // still turned
}

} // namespace
} // namespace quillet::shell
