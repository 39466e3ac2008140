// The Style menu in a real drawing window: each command and the Pointer's double clicks open their
// dialog (the real one, driven by id), and OK and Cancel change the current styles and the
// selection, with Undo through the frame.
#include "DrawingWindowTest.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "model/Windows1252.h"
#include "output/PageImage.h"
#include "platform/FontRealiser.h"
#include "shell/CommandIds.h"
#include "shell/InPlaceTextEdit.h"
#include "tools/ToolId.h"

#include "shell/DialogTestSupport.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace quillet::shell {
namespace {

using model::ObjectType;
using quillet::testing::ControlById;
using tools::ToolId;

// Drives the menu, the mouse and the dialogs of a live window and then reads the document and the
// painted pixels. A test first stores a script in dialogs.script, then sends a command or a double
// click; the dialog that opens runs the script, which must press a closing button. What changed is
// checked in the object, in the document's current styles and in its style tables, and Undo is
// sent through the frame like the other commands. The script has to be in place before the dialog
// opens, because the test cannot act while the dialog is running.
class StyleWindowTest : public quillet::testing::DrawingWindowTest {
public:
    void pick(ToolId tool) { window->view()->selectTool(tool); }
    // Pending events are handled before returning, so that the checks after a command see its
    // posted effects too.
    void command(CommandId id) {
        frame->dispatchCommand(id);
        QApplication::processEvents();
    }
    // The Pointer's double click on the object under the device point, as a mouse gives it.
    void doubleClick(QPoint at) {
        pick(ToolId::Pointer);
        click(at);
        // A mouse gives press, release, double click, release: the double click event stands in
        // for the second press, which is why one more release follows it.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, view().mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &dbl);
        release(at);
        QApplication::processEvents();
    }
    // The script clicks the buttons named, in order, in the dialog it is given.
    void answer(std::vector<const char*> clicks, QString title) {
        // The list and the title are captured by value, since the script runs after this method
        // has returned.
        dialogs.script = [clicks, title](QDialog& d) {
            // This is checked only if a dialog does open, so a test that must prove one opened, or
            // that none did, compares dialogs.opened as well.
            EXPECT_EQ(d.windowTitle(), title);
            for (const char* id : clicks) {
                ControlById<QAbstractButton>(d, id)->click();
            }
        };
    }
};

TEST_F(StyleWindowTest, FillFromTheMenuGoesToTheNextRectangleAndTheSelectionWithUndo) {
    answer({"3005", "3018", "1"}, "Fill Color"); // opaque horizontal hatch, black
    command(CommandId::Fill);
    // A fill is a brush table index plus one, with 0 for no brush. The test stops here on 0,
    // because 0 - 1u would wrap round to a huge index on the next line.
    ASSERT_NE(doc().currentFill, 0);
    EXPECT_EQ(doc().brushTable[doc().currentFill - 1u].hatch, 5);
    pick(ToolId::Rectangle);
    drag(At(1500, 1500), At(3000, 3000));
    ASSERT_EQ(doc().objects.size(), 1u);
    model::DrawObject& box = doc().objects.front();
    EXPECT_EQ(box.fill, doc().currentFill);

    // The dialog opens on the current fill; a blue bar at the top gives a blue hatch.
    dialogs.script = [](QDialog& d) {
        EXPECT_TRUE(ControlById<QRadioButton>(d, "3018")->isChecked());
        ControlById<QScrollBar>(d, "3003")->setValue(0);
        ControlById<QPushButton>(d, "1")->click();
    };
    // Copied by value, because the command changes the field that box refers to; the copy is what
    // Undo is measured against at the end.
    const std::uint16_t before = box.fill;
    const int opened = dialogs.opened;
    command(CommandId::Fill);
    EXPECT_EQ(dialogs.opened, opened + 1);
    ASSERT_NE(box.fill, before);
    EXPECT_EQ(doc().brushTable[box.fill - 1u].blue, 255);
    const QImage painted = shown();
    // The mask drops the alpha byte of the pixel. The point is the middle of the rectangle, (1500
    // + 3000) / 2 = 2250 both ways, well away from its outline.
    EXPECT_EQ(painted.pixel(At(2250, 2250)) & 0xFFFFFFu, 0xFFFFFFu); // hatch over white...
    bool blue = false;
    // Eight rows are one full period of the hatch, so a line is met wherever the pattern starts.
    for (int y = 0; y < 8; ++y) {
        blue = blue || (painted.pixel(At(2250, 2250) + QPoint(0, y)) & 0xFFFFFFu) == 0x0000FFu;
    }
    EXPECT_TRUE(blue); // ...with a blue line in every 8 rows
    command(CommandId::Undo);
    // The object is fetched from the document again, so the check does not depend on the reference
    // box outliving the Undo.
    EXPECT_EQ(doc().objects.front().fill, before);
}

// Each type opens the dialog that suits it; the clicks land on the object's outline.
TEST_F(StyleWindowTest, ADoubleClickOpensTheDialogThatSuitsTheObject) {
    const struct {
        ObjectType type;
        const char* dialog; // null: none opens
    } cases[] = {{ObjectType::Rectangle, "Fill Color"},   {ObjectType::RoundedRect, "Fill Color"},
                 {ObjectType::Circle, "Fill Color"},      {ObjectType::Pie, "Fill Color"},
                 {ObjectType::ClosedCurve, "Fill Color"}, {ObjectType::Polygon, "Polygon Type"},
                 {ObjectType::Segment, "Polygon Type"},   {ObjectType::Bezier, "Polygon Type"},
                 {ObjectType::Line, "Line Endings"},      {ObjectType::Arc, nullptr},
                 {ObjectType::OpenCurve, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        model::DrawObject& o = *model::CreateObject(doc(), c.type);
        // The lambda is compiled once for each geometry type, and a branch whose member that type
        // lacks is dropped. One type may take several branches: a point list has both a box and
        // points.
        VisitGeometry(o, [](auto& g) {
            if constexpr (requires { g.box; }) {
                g.box = {1500, 1500, 4500, 4500};
            }
            if constexpr (requires { g.start; }) {
                // Start is the middle of the box's right side and end the middle of its top, so
                // the curve between them touches the point clicked below.
                g.start = {4500, 3000};
                g.end = {3000, 1500};
            }
            if constexpr (requires { g.points; }) {
                g.points = {{1500, 1500}, {4500, 1500}, {4500, 4500}};
            }
            if constexpr (requires { g.p1; }) {
                g = {{1500, 3000}, {4500, 3000}};
            }
        });
        // The object was put into the model directly and not drawn with a tool, so the view has to
        // be told to repaint.
        view().invalidateAll();
        const int opened = dialogs.opened;
        answer({"2"}, c.dialog ? c.dialog : "");
        // One point serves the different shapes: it is the middle of the box's right side, the
        // rightmost point of the circle, a point on the polygon's edge from (4500, 1500) to (4500,
        // 4500), and the end of the line.
        doubleClick(At(4500, 3000));
        // The counter runs on through the loop, so the difference is compared. For a null entry
        // this is the check that counts, as the script should not run at all.
        EXPECT_EQ(dialogs.opened - opened, c.dialog ? 1 : 0);
        // The next type must be alone under the click. The selection is reset along with the
        // objects, since selectedObject would otherwise still point at the one just freed.
        model::FreeDocumentObjects(doc());
        doc().selectionState = model::SelectionState::None;
        doc().selectedObject = nullptr;
    }
}

TEST_F(StyleWindowTest, LinesAndEndingsFromTheMenuAndADoubleClickOnALine) {
    pick(ToolId::Line);
    drag(At(1500, 3000), At(6000, 3000));
    ASSERT_EQ(doc().objects.size(), 1u);
    const model::DrawObject& line = doc().objects.front();
    dialogs.script = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Line Style");
        // The width is in logical units, 15 to a pixel here: 45 / 15 = 3.
        ControlById<QScrollBar>(d, "4020")->setValue(45); // 3 pixels
        ControlById<QScrollBar>(d, "3001")->setValue(0);  // red at full intensity
        ControlById<QPushButton>(d, "1")->click();
    };
    command(CommandId::Lines);
    EXPECT_EQ(model::PenWidth(doc(), line.pen), 45);
    const QImage painted = shown();
    int red = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        red += (painted.pixel(At(3000, 3000) + QPoint(0, dy)) & 0xFFFFFFu) == 0xFF0000u ? 1 : 0;
    }
    EXPECT_EQ(red, 3);

    answer({"8118", "1"}, "Line Endings");
    command(CommandId::Endings);
    // The button ids and the stored values run in opposite directions: 8118 stores 7, and 8117
    // below stores 8.
    EXPECT_EQ(line.lineEndings, 7);
    EXPECT_EQ(doc().currentLineEndings, 7);
    // The double click opens the same dialog on the line's ending.
    dialogs.script = [](QDialog& d) {
        EXPECT_TRUE(ControlById<QRadioButton>(d, "8118")->isChecked());
        ControlById<QRadioButton>(d, "8117")->click();
        ControlById<QPushButton>(d, "1")->click();
    };
    doubleClick(At(3000, 3000));
    EXPECT_EQ(line.lineEndings, 8);
    command(CommandId::Undo);
    // Undo takes back the second change alone, from 8 to 7, and not the ending set from the menu
    // before it.
    EXPECT_EQ(doc().objects.front().lineEndings, 7);
}

// The type change makes no undo record of its own: the record stays the one the press of the
// double click made, and Undo gives back what that press recorded.
TEST_F(StyleWindowTest, APolygonTurnedOpenPaintsAsASegmentAndKeepsTheUndoRecordOfThePress) {
    model::DrawObject& polygon = *model::CreateObject(doc(), ObjectType::Polygon);
    polygon.as<model::PointListGeometry>() = {{1500, 1500, 4500, 4500},
                                              {{1500, 1500}, {4500, 1500}, {4500, 4500}}};
    view().invalidateAll();
    const QPoint closing = At(3000, 3000); // on the edge from the last point back to the first
    EXPECT_EQ(shown().pixel(closing) & 0xFFFFFFu, 0u);
    answer({"8202", "1"}, "Polygon Type");
    // The steps of doubleClick are written out here, because the undo record has to be read
    // between the first click and the double click event.
    pick(ToolId::Pointer);
    click(At(4500, 2250));
    ASSERT_EQ(doc().selectedObject, &polygon);
    const edit::UndoKind recordKind = editView().undoRecord().kind;
    // A copy of the bytes, so that the later comparison is with the record as it was and not with
    // the live one.
    const std::vector<std::uint8_t> recordBuffer = editView().undoRecord().buffer;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, At(4500, 2250), view().mapToGlobal(At(4500, 2250)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &dbl);
    release(At(4500, 2250));
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(polygon.type, ObjectType::Segment);
    // The three points stay as they were. Only the type differs, and with it the edge back to the
    // first point is no longer painted.
    EXPECT_EQ(polygon.as<model::PointListGeometry>().points.size(), 3u);
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(shown().pixel(closing) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(shown().pixel(At(4500, 3750)) & 0xFFFFFFu, 0u);
    EXPECT_EQ(editView().undoRecord().kind, recordKind);
    EXPECT_EQ(editView().undoRecord().buffer, recordBuffer);
    command(CommandId::Undo);
    EXPECT_EQ(doc().objects.front().type, ObjectType::Polygon);
}

bool Checked(FrameWindow& frame, CommandId id) {
    // The check marks are brought up to date by this call, so it must come before the action is
    // read.
    frame.updateMenuState();
    return frame.action(id)->isChecked();
}

TEST_F(StyleWindowTest, TheStyleSwitchesCheckTheCurrentFontsBitsInTheMenu) {
    // The order here fixes the positions in the vectors below: {0, 1, 0, 0, 1} means Bold and
    // Strikeout.
    const CommandId all[] = {CommandId::Plain, CommandId::Bold, CommandId::Italic, CommandId::Underline,
                             CommandId::Strikeout};
    const auto checks = [&] {
        std::vector<int> v;
        for (const CommandId id : all) {
            v.push_back(Checked(*frame, id) ? 1 : 0);
        }
        return v;
    };
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 0, 0, 0}));
    command(CommandId::Bold);
    command(CommandId::Strikeout);
    // 9 is 1 + 8, one bit for each of the two switches turned on. The same command given again
    // clears its bit, and Plain shows as checked when no bit is left.
    EXPECT_EQ(doc().currentFont.styleBits, 9);
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 0, 0, 1}));
    command(CommandId::Bold);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 0, 0, 1}));
    command(CommandId::Plain);
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 0, 0, 0}));
}

// The font chosen from the system's list is the one the text is drawn in.
TEST_F(StyleWindowTest, AFaceChosenInTheFontDialogDrawsTheSelectedTextInThatFace) {
    model::DrawObject& text = *model::CreateObject(doc(), ObjectType::Text);
    // For a text object, pen is an index into the font table, used as it stands and without the
    // offset of one that fills have.
    text.pen = *model::FindOrAddFont(doc(), "Helv", 10, model::kFontItalic, 0x22, 0);
    text.geometry = model::TextGeometry{{1500, 1500, 6000, 3000}, "Quillet"};
    // Selecting by hand takes three settings that must agree: the object's own flag, the
    // document's state and its pointer to the selected object.
    text.selected = 1;
    doc().selectionState = model::SelectionState::One;
    doc().selectedObject = &text;
    dialogs.script = [](QDialog& d) {
        auto* faces = ControlById<QListWidget>(d, "1001");
        const QList<QListWidgetItem*> found = faces->findItems("DejaVu Serif", Qt::MatchExactly);
        // A failure here leaves the script but not the test. It keeps front() from being called on
        // an empty list when the system lacks the face.
        ASSERT_EQ(found.size(), 1);
        found.front()->setSelected(true);
        ControlById<QLineEdit>(d, "2002")->setText("24");
        ControlById<QPushButton>(d, "1")->click();
    };
    command(CommandId::Font);
    const model::FontEntry& entry = doc().fontTable[text.pen];
    EXPECT_EQ(model::FaceNameString(entry.faceName), "DejaVu Serif");
    EXPECT_EQ(entry.pointSize, 24);
    // The script left the style alone, so the italic of the old font must carry over to the new
    // entry.
    EXPECT_EQ(entry.styleBits, model::kFontItalic);
    const platform::Font* font = app.realiser.font(model::FontHandle(doc(), text.pen));
    ASSERT_NE(font, nullptr);
    // QFontInfo reports the font Qt really found, where QFont would repeat the family asked for
    // even after a substitution.
    const QFontInfo info(platform::realiseFont(*font, font->height, font->width).font);
    EXPECT_EQ(info.family(), "DejaVu Serif");
    EXPECT_TRUE(info.italic());
    command(CommandId::Undo);
    EXPECT_EQ(model::FaceNameString(doc().fontTable[doc().objects.front().pen].faceName), "Helv");
}

TEST_F(StyleWindowTest, ABoldChosenWhileATextIsEditedGoesToTheBoxAndItsObjectAtOnce) {
    pick(ToolId::Text);
    drag(At(1500, 1500), At(6000, 3000));
    ASSERT_TRUE(app.textEdit.isActive());
    const model::DrawObject& text = *app.textEdit.editedObject();
    EXPECT_FALSE(app.textEdit.box()->control().font().bold());
    command(CommandId::Bold);
    EXPECT_EQ(doc().fontTable[text.pen].styleBits, model::kFontBold);
    // The box is asked for again after the command, which also shows that the edit went on through
    // the change of font.
    EXPECT_TRUE(app.textEdit.box()->control().font().bold());
    app.textEdit.end();
}

// Styled through the dialogs, saved and read back, the page paints the same.
TEST_F(StyleWindowTest, ADrawingRestyledThroughTheDialogsSavesReopensAndPaintsTheSame) {
    pick(ToolId::Rectangle);
    drag(At(1500, 1500), At(4500, 4500));
    answer({"3005", "3016", "1"}, "Fill Color");
    command(CommandId::Fill);
    dialogs.script = [](QDialog& d) {
        ControlById<QRadioButton>(d, "4004")->click();
        ControlById<QScrollBar>(d, "3003")->setValue(55);
        ControlById<QPushButton>(d, "1")->click();
    };
    command(CommandId::Lines);
    pick(ToolId::Line);
    drag(At(1500, 6000), At(6000, 6000));
    answer({"8118", "1"}, "Line Endings");
    command(CommandId::Endings);
    const QImage before = output::RenderPageImage(doc(), app.realiser, 96);
    // Two blank pages would also compare equal, so the ink is counted first.
    int inked = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            inked += (before.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
        }
    }
    ASSERT_GT(inked, 500); // the hatch, the outline and the line show
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    model::WriteDrawing(out, doc());
    auto reread = model::NewDrawingDocument(app.shared);
    // The second document is on the shared list while it is read and rendered, and is taken off at
    // the end once its objects are freed.
    app.shared.openDocuments.add(*reread);
    model::ByteReader in(bytes);
    ASSERT_TRUE(model::ReadDrawing(in, *reread).ok());
    const QImage after = output::RenderPageImage(*reread, app.realiser, 96);
    EXPECT_EQ(before, after);
    // The line was drawn after the rectangle and is found at the front of the list.
    EXPECT_EQ(reread->objects.front().lineEndings, 7);
    model::FreeDocumentObjects(*reread);
    app.shared.openDocuments.remove(*reread);
}

} // namespace
} // namespace quillet::shell
