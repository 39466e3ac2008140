// A tool that holds the mouse in a real drawing window, and everything the keyboard and the frame
// can do meanwhile: commands that would change the document, the selection or the windows are
// refused with a beep and the drag ends as it would have; Escape takes the drag back, leaving the
// document and the view's pixels as they were; closing a window or the frame ends the drag first.
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "shell/FrameWindow.h"
#include "shell/HelpWindow.h"
#include "shell/InPlaceTextEdit.h"
#include "shell/ToolPalette.h"

#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace quillet::shell {
namespace {

using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;
using tools::ToolId;

// Four objects apart from each other and from the empty paper at (10000, 12000).
class ToolDragWindowTest : public quillet::testing::DrawingWindowTest {
public:
    // Clears the selection before the objects it refers to are freed, then discards the undo
    // record, so each case starts from the same four objects whatever the one before it did. The
    // objects are made without a tool, so the modified flag and the repaint are seen to here as
    // well.
    void build() {
        edit::DeselectAll(editView());
        model::FreeDocumentObjects(doc());
        edit::DiscardUndo(editView());
        // The box is written out by hand and must stay the bounds of the three points: 1440 to
        // 4320 in both directions. Moving a vertex here also means moving the press in the vertex
        // drag, which aims at (4320, 1440).
        auto& polygon = model::CreateObject(doc(), ObjectType::Polygon)->as<model::PointListGeometry>();
        polygon.points = {{1440, 1440}, {4320, 1440}, {2880, 4320}};
        polygon.box = {1440, 1440, 4320, 4320};
        model::CreateObject(doc(), ObjectType::Line)->as<model::LineGeometry>() = {{1440, 6000},
                                                                                   {4320, 7200}};
        // The radials end on the box: the start at the middle of its right side, (9000, 2880),
        // where the radial drag presses, and the end at the middle of its top.
        model::CreateObject(doc(), ObjectType::Arc)->as<model::ArcGeometry>() = {
            {6000, 1440, 9000, 4320}, {9000, 2880}, {7500, 1440}};
        model::CreateObject(doc(), ObjectType::Rectangle)->as<model::BoxGeometry>().box = {6000, 6000, 8000,
                                                                                           8000};
        doc().modified = 0;
        view().invalidateAll();
        view().updateNow();
    }

    // Every object's type and geometry, front to back, with the selection and the modified flag.
    std::string describe() {
        // The tests compare this text as a whole, so a changed point, order, selection or window
        // count shows up as a plain difference between two strings. A type without a branch below
        // is described by its name and stored box alone.
        std::ostringstream out;
        for (const DrawObject& o : doc().objects) {
            out << model::ObjectTypeName(o.type) << (o.selected ? "*" : "") << " ";
            VisitGeometry(o, [&](const auto& g) {
                using G = std::decay_t<decltype(g)>;
                // The ends are written besides the box because bounds cannot tell a line from the
                // other diagonal: (1440, 6000) to (4320, 7200) has the same bounds as (1440, 7200)
                // to (4320, 6000).
                if constexpr (std::is_same_v<G, model::LineGeometry>) {
                    out << g.p1.x << "," << g.p1.y << " " << g.p2.x << "," << g.p2.y;
                } else if constexpr (std::is_same_v<G, model::ArcGeometry>) {
                    out << g.start.x << "," << g.start.y << " " << g.end.x << "," << g.end.y;
                } else if constexpr (std::is_same_v<G, model::PointListGeometry>) {
                    for (const Point p : g.points) {
                        out << p.x << "," << p.y << " ";
                    }
                }
            });
            const Rect b = o.storedBox();
            out << " [" << b.left << "," << b.top << "," << b.right << "," << b.bottom << "]\n";
        }
        // The window count comes last so that a test in which a window closes can cut the text at
        // "windows" and compare the rest.
        out << "modified " << doc().modified << " windows " << frame->documentWindows().size();
        return out.str();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&view(), k, m); }
    // A second drawing beside the first, neither maximized, so that activating one resizes neither.
    DrawingWindow* openBeside() {
        // New makes the second drawing the active child, which is how it is found. A null result
        // has already been recorded as a failure, and the caller must stop on it.
        run(CommandId::New);
        QApplication::processEvents();
        auto* other = qobject_cast<DrawingWindow*>(frame->activeChild());
        if (other == nullptr || other == window) {
            ADD_FAILURE() << "no second window";
            return nullptr;
        }
        for (QMdiSubWindow* sub : {window->subWindow(), other->subWindow()}) {
            sub->showNormal();
        }
        window->subWindow()->setGeometry(0, 0, 700, 600);
        other->subWindow()->setGeometry(700, 0, 400, 400);
        // Activation goes back to the first window because the drag is to start there; New left
        // the second one active.
        frame->mdiArea()->setActiveSubWindow(window->subWindow());
        QApplication::processEvents();
        return other;
    }
    void run(CommandId id) { frame->dispatchCommand(id); }
};

// A drag of one tool: what selects first (empty: nothing), the tool, and the presses and moves that
// bring it into the middle of its operation with its feedback on screen. finish ends it as the user
// would.
struct DragCase {
    const char* name;
    Point select; // clicked with the Pointer first unless it is (0, 0)
    ToolId tool;
    std::function<void(ToolDragWindowTest&)> begin;
    // Empty in the cases made by InProgress, so it must be tested before it is called.
    std::function<void(ToolDragWindowTest&)> finish;
};

// Leaves the button down, so the tool is still in the middle of its operation on return. The
// points are in drawing coordinates, and At turns them into view positions.
void PressMove(ToolDragWindowTest& t, Point from, Point to) {
    t.press(t.At(from.x, from.y));
    t.moveTo(t.At(to.x, to.y));
}

// Moves to the end point before letting go there, so the tool gets the last position as a move as
// well as a release.
void MoveRelease(ToolDragWindowTest& t, Point to) {
    t.moveTo(t.At(to.x, to.y));
    t.release(t.At(to.x, to.y));
}

// A drag pressed at from, moved through via and, to finish, released at to.
DragCase OneDrag(const char* name, Point select, ToolId tool, Point from, Point via, Point to) {
    // Both lambdas copy the points, since they run long after this function's parameters are gone;
    // capturing by reference would leave them dangling.
    return {name, select, tool, [=](ToolDragWindowTest& t) { PressMove(t, from, via); },
            [=](ToolDragWindowTest& t) { MoveRelease(t, to); }};
}

// An operation of several steps left under way, with no finish: pressed at from and moved to via;
// when points follow, released at via, clicked at each of them but the last and moved to the last.
DragCase InProgress(const char* name, ToolId tool, Point from, Point via, std::vector<Point> then) {
    // For the arc end radial this presses at (9000, 9000), moves to and releases at (11000,
    // 11000), clicks at (11500, 9500) and moves to (9500, 11500), where it stops. With a single
    // following point the loop clicks nowhere and only the last move is made.
    auto begin = [=](ToolDragWindowTest& t) {
        PressMove(t, from, via);
        // With no following points the button stays down. The return also guards then.back()
        // below, which is undefined on an empty vector.
        if (then.empty()) {
            return;
        }
        t.release(t.At(via.x, via.y));
        for (std::size_t i = 0; i + 1 < then.size(); ++i) {
            t.click(t.At(then[i].x, then[i].y));
        }
        t.moveTo(t.At(then.back().x, then.back().y));
    };
    return {name, {}, tool, begin, {}};
}

// The vertex drag must stay first: several tests take front() and count on its release point,
// (5400, 2400), or on the polygon being what it changes. The marquee runs from empty paper to
// (900, 900), so its final band spans all four objects, which lie between 1440 and 9000.
std::vector<DragCase> PointerDrags() {
    const ToolId p = ToolId::Pointer;
    return {
        OneDrag("vertex drag", {2880, 2400}, p, {4320, 1440}, {5000, 2000}, {5400, 2400}),
        OneDrag("line end drag", {2880, 6600}, p, {4320, 7200}, {5000, 8000}, {5400, 8400}),
        OneDrag("radial drag", {7500, 2880}, p, {9000, 2880}, {9000, 3600}, {8400, 4320}),
        OneDrag("move", {7000, 7000}, p, {7000, 7000}, {7600, 7900}, {8000, 8400}),
        OneDrag("resize", {7000, 7000}, p, {8000, 8000}, {8600, 8900}, {9000, 9400}),
        OneDrag("marquee", {}, p, {10000, 12000}, {5000, 5000}, {900, 900}),
    };
}

// The presses all lie at 9000 or more in both directions, below the lowest object, whose bottom is
// at 8000, so a new shape starts on empty paper. The InProgress cases stop between steps and have
// no finish.
std::vector<DragCase> CreatingDrags() {
    return {
        OneDrag("rectangle band", {}, ToolId::Rectangle, {10000, 10000}, {11000, 11500}, {11500, 12000}),
        OneDrag("text box band", {}, ToolId::Text, {10000, 10000}, {11000, 11500}, {11500, 12000}),
        InProgress("arc ellipse", ToolId::Arc, {9000, 9000}, {11000, 11000}, {}),
        InProgress("pie start radial", ToolId::Pie, {9000, 9000}, {11000, 11000}, {{11500, 9500}}),
        InProgress("arc end radial", ToolId::Arc, {9000, 9000}, {11000, 11000},
                   {{11500, 9500}, {9500, 11500}}),
        InProgress("polygon in progress", ToolId::Polygon, {9000, 9000}, {11000, 9000},
                   {{11000, 11000}, {9500, 11500}}),
        OneDrag("freehand curve", {}, ToolId::OpenCurve, {9000, 9000}, {10000, 9500}, {11500, 11000}),
    };
}

// Prepares the drawing, the selection and the tool but does not press yet. Callers use the gap
// before c.begin to record the document and the pixels without any feedback.
void Begin(ToolDragWindowTest& t, const DragCase& c) {
    t.build();
    // The case before may have left a creating tool active, and the selecting click below would
    // then draw instead of select.
    t.window->palette().selectTool(ToolId::Pointer);
    if (c.select != Point{}) {
        t.click(t.At(c.select.x, c.select.y));
    }
    t.window->palette().selectTool(c.tool);
}

struct KeyCase {
    const char* name;
    std::function<void(ToolDragWindowTest&)> act;
};

// Each entry gives exactly one key press or one command, because the test expects one more beep
// per entry. Several commands appear both as a key and as a command, so that both ways in are
// tried.
const KeyCase kRefused[] = {
    {"Delete", [](auto& t) { t.key(Qt::Key_Delete); }},
    {"Ctrl+Z", [](auto& t) { t.key(Qt::Key_Z, Qt::ControlModifier); }},
    {"Alt+Backspace", [](auto& t) { t.key(Qt::Key_Backspace, Qt::AltModifier); }},
    {"Shift+Delete", [](auto& t) { t.key(Qt::Key_Delete, Qt::ShiftModifier); }},
    {"Ctrl+X", [](auto& t) { t.key(Qt::Key_X, Qt::ControlModifier); }},
    {"Ctrl+V", [](auto& t) { t.key(Qt::Key_V, Qt::ControlModifier); }},
    {"Shift+Insert", [](auto& t) { t.key(Qt::Key_Insert, Qt::ShiftModifier); }},
    {"Ctrl+W", [](auto& t) { t.key(Qt::Key_W, Qt::ControlModifier); }},
    {"Ctrl+N", [](auto& t) { t.key(Qt::Key_N, Qt::ControlModifier); }},
    {"Ctrl+O", [](auto& t) { t.key(Qt::Key_O, Qt::ControlModifier); }},
    {"Page Down", [](auto& t) { t.key(Qt::Key_PageDown); }},
    {"Edit > Clear", [](auto& t) { t.run(CommandId::Clear); }},
    {"Edit > Undo", [](auto& t) { t.run(CommandId::Undo); }},
    {"File > Close", [](auto& t) { t.run(CommandId::Close); }},
    {"File > New", [](auto& t) { t.run(CommandId::New); }},
    {"File > Exit", [](auto& t) { t.run(CommandId::Exit); }},
    {"Layout > Show Ruler", [](auto& t) { t.run(CommandId::ShowRuler); }},
    {"Layout > Show Visible Grid", [](auto& t) { t.run(CommandId::ShowGrid); }},
    {"Layout > Drawing Grid", [](auto& t) { t.run(CommandId::DrawingGrid); }},
    {"Window > Tile", [](auto& t) { t.run(CommandId::Tile); }},
    {"Window > Close All", [](auto& t) { t.run(CommandId::CloseAll); }},
    {"Window > 1", [](auto& t) { t.run(CommandId::FirstChildWindow); }},
};

TEST_F(ToolDragWindowTest, CommandsThatWouldChangeTheDrawingAreRefusedWithABeepWhileAToolHoldsTheMouse) {
    // Gives the paste keys something to paste, so that their refusal cannot be put down to an
    // empty clipboard.
    QApplication::clipboard()->setText("pasteable");
    std::vector<DragCase> drags = PointerDrags();
    for (const DragCase& c : CreatingDrags()) {
        // A case without a finish has no final state to compare with; the Escape test covers
        // those.
        if (c.finish) {
            drags.push_back(c);
        }
    }
    for (const DragCase& c : drags) {
        SCOPED_TRACE(c.name);
        // What the drag does without any key.
        Begin(*this, c);
        c.begin(*this);
        ASSERT_TRUE(app.environment.toolDrag.active());
        c.finish(*this);
        // Releasing the text box band opens a text edit. It is ended here so that the description
        // shows the settled document and the next build() does not free an object still being
        // edited.
        frame->textEdit().end();
        const std::string plain = describe();
        for (const KeyCase& k : kRefused) {
            SCOPED_TRACE(k.name);
            Begin(*this, c);
            // Taken before the press and compared during the drag, so it shows that neither the
            // refused command nor the unfinished drag has written to the document.
            const std::string before = describe();
            c.begin(*this);
            const int beeps = prompter.beeps();
            k.act(*this);
            EXPECT_EQ(prompter.beeps(), beeps + 1);
            EXPECT_EQ(describe(), before);
            // Asserted rather than expected, since the remaining steps use this window and make no
            // sense once another is active.
            ASSERT_EQ(frame->activeChild(), window);
            EXPECT_TRUE(app.environment.toolDrag.active());
            c.finish(*this);
            frame->textEdit().end();
            // The refused key must leave no trace in the result: the drag finished after it has to
            // give exactly what it gave without it.
            EXPECT_EQ(describe(), plain);
            EXPECT_EQ(shown(), repainted()) << "feedback left on screen";
        }
    }
}

TEST_F(ToolDragWindowTest, TheMenusGreyEveryChangingCommandWhileAToolHoldsTheMouseAndKeepHelpAndCopy) {
    QApplication::clipboard()->setText("pasteable");
    const DragCase c = PointerDrags().front();
    Begin(*this, c);
    // The actions hold the state of the last update, so it is refreshed before each round of
    // checks, here and after the press and the release.
    frame->updateMenuState();
    // Clear and Paste must be enabled before the press, or finding them grey during the drag would
    // prove nothing.
    ASSERT_TRUE(frame->action(CommandId::Clear)->isEnabled());
    ASSERT_TRUE(frame->action(CommandId::Paste)->isEnabled());
    c.begin(*this);
    frame->updateMenuState();
    for (const CommandId id :
         {CommandId::New,         CommandId::Open,         CommandId::Save,      CommandId::SaveAs,
          CommandId::Close,       CommandId::Exit,         CommandId::Undo,      CommandId::Cut,
          CommandId::Paste,       CommandId::Clear,        CommandId::ShowRuler, CommandId::ShowGrid,
          CommandId::DrawingGrid, CommandId::BringToFront, CommandId::Group,     CommandId::Fill,
          CommandId::Bold,        CommandId::Tile,         CommandId::Cascade,   CommandId::CloseAll}) {
        EXPECT_FALSE(frame->action(id)->isEnabled()) << static_cast<int>(id);
    }
    // These leave the drawing and its windows alone, so a drag is no reason to grey them.
    for (const CommandId id : {CommandId::Copy, CommandId::HelpIndex, CommandId::HelpKeyboard}) {
        EXPECT_TRUE(frame->action(id)->isEnabled()) << static_cast<int>(id);
    }
    c.finish(*this);
    frame->updateMenuState();
    EXPECT_TRUE(frame->action(CommandId::Clear)->isEnabled());
    EXPECT_TRUE(frame->action(CommandId::New)->isEnabled());
}

TEST_F(ToolDragWindowTest, EscapeTakesBackEveryDragAndLeavesTheDrawingAndThePixelsAsTheyWere) {
    std::vector<DragCase> drags = PointerDrags();
    for (const DragCase& c : CreatingDrags()) {
        drags.push_back(c);
    }
    for (const DragCase& c : drags) {
        SCOPED_TRACE(c.name);
        Begin(*this, c);
        const std::string before = describe();
        // Taken after the selecting click, so the selection's marks belong to the picture that
        // Escape has to restore.
        const QImage pixels = repainted();
        c.begin(*this);
        ASSERT_TRUE(app.environment.toolDrag.active());
        // Without visible feedback the later comparison of pixels would pass even if Escape erased
        // nothing.
        ASSERT_NE(shown(), pixels) << "no feedback was drawn";
        key(Qt::Key_Escape);
        EXPECT_FALSE(app.environment.toolDrag.active());
        EXPECT_EQ(describe(), before);
        EXPECT_EQ(shown(), pixels) << "feedback left on screen";
        // A grab left behind would keep sending the mouse to this view after the drag is over.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // The mouse goes on and is let go: nothing more happens.
        moveTo(At(12000, 12000));
        release(At(12000, 12000));
        EXPECT_EQ(describe(), before);
        EXPECT_EQ(shown(), pixels);
        // Guards the text box band above all: the release after Escape must not open an edit as an
        // ordinary release does.
        EXPECT_FALSE(frame->textEdit().isActive());
    }
}

struct CloseCase {
    const char* name;
    // When true, the dragging window is gone afterwards and its pixels and document can no longer
    // be looked at.
    bool closesDragWindow;
    std::function<void(ToolDragWindowTest&, DrawingWindow& other)> act;
};

TEST_F(ToolDragWindowTest, ClosingAWindowOrTheFrameEndsTheDragFirst) {
    const CloseCase cases[] = {
        {"another window closed", false, [](auto&, DrawingWindow& other) { other.subWindow()->close(); }},
        {"the frame's close, quitting cancelled", false,
         [](auto& t, DrawingWindow&) {
             // Scripted before close() so that quitting is cancelled and the frame lives on for
             // the next case.
             t.prompter.answer(platform::PromptAnswer::Cancel);
             t.frame->close();
         }},
        {"the dragging window's close button", true,
         [](auto& t, DrawingWindow&) { t.window->subWindow()->close(); }},
    };
    const DragCase c = PointerDrags().front();
    for (const CloseCase& k : cases) {
        SCOPED_TRACE(k.name);
        DrawingWindow* other = openBeside();
        ASSERT_NE(other, nullptr);
        Begin(*this, c);
        const std::string before = describe();
        const QImage pixels = repainted();
        c.begin(*this);
        ASSERT_TRUE(app.environment.toolDrag.active());
        k.act(*this, *other);
        QApplication::processEvents();
        EXPECT_FALSE(app.environment.toolDrag.active());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        if (k.closesDragWindow) {
            EXPECT_EQ(frame->documentWindows(), std::vector<DocumentWindow*>{other});
            // The fixture's window must not go on pointing at the closed one, so the survivor
            // takes its place.
            window = other;
            continue;
        }
        EXPECT_EQ(shown(), pixels) << "feedback left on screen";
        // This is where the drag would have been finished; with the drag already over, the late
        // release must change nothing.
        release(At(5400, 2400));
        const std::string after = describe();
        // The count of windows may rightly differ, from 2 to 1 when the other one was closed, so
        // both texts are cut before it and still compare the objects and the modified flag.
        EXPECT_EQ(after.substr(0, after.find("windows")), before.substr(0, before.find("windows")));
        // In the first case the other window is already closed and must not be touched through its
        // pointer. Where it is still open it is closed here, so the next openBeside() again starts
        // from one window.
        if (frame->documentWindows().size() > 1) {
            other->closeWithoutAsking();
        }
        QApplication::processEvents();
    }
}

// The feedback is drawn for the view as it is: a window that changes size ends the drag first.
TEST_F(ToolDragWindowTest, AWindowThatChangesSizeEndsTheDrag) {
    const DragCase c = PointerDrags().front();
    Begin(*this, c);
    const std::string before = describe();
    c.begin(*this);
    window->subWindow()->showNormal();
    window->subWindow()->setGeometry(0, 0, 700, 600);
    QApplication::processEvents();
    EXPECT_FALSE(app.environment.toolDrag.active());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Compared with a fresh repaint and not with a picture taken earlier, because the view no
    // longer has its former size.
    EXPECT_EQ(shown(), repainted()) << "feedback left on screen";
    release(At(5400, 2400));
    EXPECT_EQ(describe(), before);
}

// The drag belongs to one window; a command given while another window is active is refused as
// well, and the first window's drag ends untouched.
TEST_F(ToolDragWindowTest, ADragInOneWindowRefusesCommandsOnAnother) {
    DrawingWindow* first = window;
    DrawingWindow* other = openBeside();
    ASSERT_NE(other, nullptr);
    DrawObject& mark = *model::CreateObject(*other->viewDocument(), ObjectType::Rectangle);
    mark.as<model::BoxGeometry>().box = {1440, 1440, 2880, 2880};
    // Selected so that Delete and Clear would have an object to remove in the second window; the
    // count of 1 below then shows that they were refused.
    edit::SetSelected(*other->view(), mark, true);
    const DragCase c = PointerDrags().front();
    Begin(*this, c);
    c.begin(*this);
    frame->mdiArea()->setActiveSubWindow(other->subWindow());
    ASSERT_EQ(frame->activeChild(), other);
    const int beeps = prompter.beeps();
    // Sent straight to the other view, since key() types into the view of the window that holds
    // the drag.
    QTest::keyClick(other->view(), Qt::Key_Delete);
    run(CommandId::Clear);
    // One beep for the key and one for the command.
    EXPECT_EQ(prompter.beeps(), beeps + 2);
    EXPECT_EQ(other->viewDocument()->objects.size(), 1u);
    frame->mdiArea()->setActiveSubWindow(first->subWindow());
    c.finish(*this);
    EXPECT_FALSE(app.environment.toolDrag.active());
    // New objects go to the front, so the polygon, built first, is at the back. Its points[1] is
    // the vertex pressed at (4320, 1440), now at the release point.
    EXPECT_EQ(doc().objects.back().as<model::PointListGeometry>().points[1], (Point{5400, 2400}));
    EXPECT_EQ(shown(), repainted());
}

TEST_F(ToolDragWindowTest, EscapeEndsTheTextEditKeepingTheTextAndClosesTheHelpWindow) {
    build();
    window->palette().selectTool(ToolId::Text);
    drag(At(10000, 10000), At(11500, 11000));
    ASSERT_TRUE(frame->textEdit().isActive());
    // Typed into the edit's own control, not the view, as the keyboard would be while an edit is
    // open.
    QTest::keyClicks(&frame->textEdit().box()->control(), "Hi");
    QTest::keyClick(&frame->textEdit().box()->control(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(frame->textEdit().isActive());
    // Unlike a drag, a text edit is not taken back by Escape: the text stays, in the newest object
    // and so at the front, and the document counts as modified.
    EXPECT_EQ(doc().objects.front().as<model::TextGeometry>().text, "Hi");
    EXPECT_NE(doc().modified, 0);

    run(CommandId::HelpIndex);
    ASSERT_NE(frame->helpWindow(), nullptr);
    ASSERT_TRUE(frame->helpWindow()->isVisible());
    // Escape hides the help window without destroying it at once, as the pointer is still asked
    // for its visibility on the next line.
    QTest::keyClick(frame->helpWindow(), Qt::Key_Escape);
    EXPECT_FALSE(frame->helpWindow()->isVisible());
}

} // namespace
} // namespace quillet::shell
