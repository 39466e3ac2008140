// Library windows driven as a user drives them: New > Library, the button bar clicked with the
// mouse, the search and properties dialogs, the view lock, Copy into a drawing, Save and Open.
#include "LibraryWindowFixture.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "shell/DrawingWindow.h"
#include "shell/SymbolButtonBar.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <fstream>
#include <iterator>

namespace quillet::shell {
namespace {

using platform::PromptAnswer;
using testing::LibraryWindowTest;

// Drives library windows through clicks on the button bar, menu commands and dialogs with prepared
// answers, then checks the model behind the window and the state of its buttons. The field current
// is a zero-based index into symbols, while the symbols carry numbers of their own that start at
// 1. An answer has to be queued before the click or command that asks for it, because the question
// comes up inside that call. A test that closes the window and opens another has to point window
// at the new child before reading it again.
TEST_F(LibraryWindowTest, ANewLibraryHasOneEmptySymbolAndItsBarAndViewWhereTheSizeSays) {
    EXPECT_EQ(window->title(), "Library1");
    EXPECT_EQ(window->objectName(), "Quillet.SymbolFrameClass");
    EXPECT_EQ(Numbers(), (std::vector<int>{1}));
    EXPECT_TRUE(window->isChanged());
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true, true, false, true, true}));
    window->resize(700, 500);
    QApplication::processEvents();
    // The palette's width depends on the style's scroll bar extent, so the expected rectangles are
    // computed from it instead of being fixed for one style.
    const int s = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Bar, palette and view overlap by one pixel where they meet. The bar's last row is -1 + 36 -
    // 1 = 34, where the other two begin, and the palette's last column is -1 + s + 33 - 1 = s +
    // 31, where the view begins.
    EXPECT_EQ(window->buttonBar().geometry(), QRect(-1, -1, 702, 36));
    EXPECT_EQ(window->palette().geometry(), QRect(-1, 34, s + 33, 468));
    EXPECT_EQ(window->view()->geometry(), QRect(s + 31, 34, 700 - s - 30, 468));
    for (int i = 0; i < kSymbolButtonCount; ++i) {
        // The buttons are 62 wide at a step of 61, so neighbours share one column: button 0 covers
        // 0 to 61 and button 1 starts at 61.
        EXPECT_EQ(Button(static_cast<SymbolButton>(i)).geometry(), QRect(61 * i, -1, 62, 36)) << i;
        EXPECT_EQ(Button(static_cast<SymbolButton>(i)).objectName().toInt(), 256 + i);
    }
}

TEST_F(LibraryWindowTest, TheButtonsMoveBetweenAddAndClearSymbols) {
    // Set before the two New clicks, so the size has to pass from symbol 1 to 2 and from 2 to 3 to
    // be found in the last one.
    window->viewDocument()->currentFont.pointSize = 24;
    Click(SymbolButton::New);
    Click(SymbolButton::New);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(library().current, 2u);
    EXPECT_EQ(window->view()->shownDocument(), library().symbols[2]->drawing.get());
    EXPECT_EQ(window->viewDocument()->currentFont.pointSize, 24); // taken over from the one shown
    // The first flag is true while a symbol precedes the one shown, the second while one follows
    // it. Here the last of three is shown.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, true, true, false, true, true}));
    Click(SymbolButton::Prev);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true, false, true, true}));
    Click(SymbolButton::Prev);
    EXPECT_EQ(window->view()->shownDocument(), library().symbols[0]->drawing.get());
    EXPECT_EQ(States(), (std::vector<bool>{false, true, true, true, false, true, true}));
    Click(SymbolButton::Prev); // greyed: nothing
    EXPECT_EQ(library().current, 0u);
    Click(SymbolButton::Next);
    Click(SymbolButton::Next);
    Click(SymbolButton::Clear); // the last of several: the previous is shown
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(library().current, 1u);
    EXPECT_EQ(window->view()->shownDocument(), library().symbols[1]->drawing.get());
    Click(SymbolButton::Prev);
    Click(SymbolButton::Clear); // the first: the next is shown
    Click(SymbolButton::Clear); // the only one: renumbered
    // Cleared numbers are not handed out again: 3 and 1 went with their symbols, and clearing the
    // remaining 2 leaves one symbol under the next unused number, 4.
    EXPECT_EQ(Numbers(), (std::vector<int>{4}));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true, true, false, true, true}));
}

TEST_F(LibraryWindowTest, AReadOnlySymbolLocksTheViewAndGreysItsEditing) {
    DrawRectangle();
    ASSERT_EQ(window->viewDocument()->objects.size(), 1u);
    EXPECT_TRUE(Button(SymbolButton::Copy).isEnabled()); // the change reached the buttons
    // The dialog's text breaks lines with \n alone, while the library stores \r\n. The next Props
    // click has to turn it back into \n.
    dialogs.propertiesAnswers.push_back(SymbolProperties{QStringLiteral("Gate\nAND"), true});
    Click(SymbolButton::Props);
    EXPECT_EQ(model::DescriptionText(library().currentSymbol()), "Gate\r\nAND");
    EXPECT_TRUE(window->isViewLocked());
    EXPECT_FALSE(Button(SymbolButton::Clear).isEnabled());
    DrawRectangle(); // ignored
    EXPECT_EQ(window->viewDocument()->objects.size(), 1u);
    // These commands go through the frame's menu and not the button bar, so the lock has to reach
    // them separately from the buttons.
    for (const CommandId id :
         {CommandId::Cut, CommandId::Copy, CommandId::Clear, CommandId::Paste, CommandId::Undo,
          CommandId::RotateLeft, CommandId::BringToFront, CommandId::Fill, CommandId::Bold}) {
        EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
    }
    // Cancel changes nothing; clearing the text takes the description away.
    dialogs.propertiesAnswers.push_back(std::nullopt);
    Click(SymbolButton::Props);
    EXPECT_EQ(dialogs.propertiesShown.back().description, QStringLiteral("Gate\nAND"));
    EXPECT_TRUE(dialogs.propertiesShown.back().readOnly);
    dialogs.propertiesAnswers.push_back(SymbolProperties{QString(), false});
    Click(SymbolButton::Props);
    // An empty text is stored as no description at all, not as a description of length zero.
    EXPECT_FALSE(library().currentSymbol().description.has_value());
    EXPECT_FALSE(window->isViewLocked());
    // The lock greyed Undo without dropping the record, so the rectangle drawn before it can still
    // be undone.
    EXPECT_TRUE(Enabled(CommandId::Undo));
}

TEST_F(LibraryWindowTest, ADoubleClickOnAShapeOpensItsStyleDialogAsInADrawing) {
    DrawRectangle();
    // With the Pointer the presses below pick the shape instead of drawing with another tool.
    window->palette().selectTool(tools::ToolId::Pointer);
    view::DrawingView& v = *window->view();
    QTest::mouseEvent(QTest::MouseMove, &v, Qt::NoButton, {}, QPoint(100, 120));
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(100, 120));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(100, 120));
    // A double click arrives after a complete first click, so press and release are sent before
    // it, and it gets a release of its own.
    QTest::mouseDClick(&v, Qt::LeftButton, {}, QPoint(100, 120));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(100, 120));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.fillDialogs, 1);
}

TEST_F(LibraryWindowTest, ExportWritesTheSymbolShown) {
    DrawRectangle();
    ASSERT_TRUE(Enabled(CommandId::Export));
    dialogs.exportFormat = kExportMetafile;
    dialogs.exportFile = Path("symbol.wmf");
    Run(CommandId::Export);
    std::ifstream file(dialogs.exportFile, std::ios::binary);
    // The empty braces make a default iterator, which marks the end of the stream, so the vector
    // takes the whole file. A file that could not be opened gives no bytes and fails the size
    // check.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_GE(bytes.size(), 18u); // a metafile header at least
}

// The undo record of one symbol is not given back into another.
TEST_F(LibraryWindowTest, ShowingAnotherSymbolTakesTheUndoRecordAway) {
    DrawRectangle();
    EXPECT_NE(window->undoKind(), 0);
    // New shows the symbol it makes, so this one click already switches drawings.
    Click(SymbolButton::New);
    EXPECT_EQ(window->undoKind(), 0);
    EXPECT_FALSE(Enabled(CommandId::Undo));
}

TEST_F(LibraryWindowTest, CopyPutsTheSymbolOnTheClipboardAndItPastesAsALinkedSymbol) {
    // Copying from the second symbol makes the number checked below, 2, differ from that of the
    // library's first symbol.
    Click(SymbolButton::New);
    DrawRectangle();
    Click(SymbolButton::Copy);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // Comparing the whole list also proves that no second format, such as a picture, is offered.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("application/x-quillet-objects")});
    dialogs.newAnswer = NewFileChoice::Drawing;
    Run(CommandId::New);
    auto* drawing = qobject_cast<DrawingWindow*>(frame->activeChild());
    ASSERT_NE(drawing, nullptr);
    ASSERT_TRUE(Enabled(CommandId::PasteSpecial));
    Run(CommandId::Paste);
    ASSERT_EQ(drawing->viewDocument()->objects.size(), 1u);
    const model::DrawObject& pasted = drawing->viewDocument()->objects.front();
    ASSERT_EQ(pasted.type, model::ObjectType::Symbol);
    const auto& symbol = pasted.as<model::SymbolGeometry>();
    // The library has not been saved, so the pasted symbol names it by its window title in place
    // of a path.
    EXPECT_EQ(model::FixedTextString(symbol.libraryPath), "Library1");
    EXPECT_EQ(model::FixedTextString(symbol.symbolNumber), "2");
    ASSERT_EQ(symbol.children.size(), 1u);
    const model::Rect box = symbol.box;
    const model::Rect child = symbol.children.front().as<model::BoxGeometry>().box;
    // Children are stored relative to the symbol: the rectangle starts at 0,0 wherever the
    // symbol's box lies on the page, and is as wide as that box.
    EXPECT_EQ(child.left, 0);
    EXPECT_EQ(child.top, 0);
    EXPECT_EQ(child.right - child.left, box.right - box.left);
}

TEST_F(LibraryWindowTest, SearchFindsDescriptionsWrapsOnAskingAndEndsWithCancel) {
    for (int i = 0; i < 3; ++i) {
        Click(SymbolButton::New);
    }
    library().symbols[0]->description = "red gate";
    library().symbols[2]->description = "blue valve";
    // The match for "gate" is in symbol 1, before the one shown, so a search going forward has to
    // pass the end to find it.
    Click(SymbolButton::Prev); // symbol 3 of 4 shown
    Click(SymbolButton::Search);
    auto* dialog = window->findChild<QDialog*>("LibrarySearch");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Button(SymbolButton::Search).isEnabled());
    // The dialog's controls are found by object names that are numbers: 8001 is the text field, 1
    // the find button and 2 the one that closes the dialog.
    auto* edit = dialog->findChild<QLineEdit*>("8001");
    auto* find = dialog->findChild<QPushButton*>("1");
    edit->setText(QStringLiteral("gate"));
    prompter.answer(PromptAnswer::Ok); // End reached: restart
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_EQ(library().current, 0u);
    EXPECT_EQ(prompter.questions().back().text, "End reached.  Restart from beginning?");
    edit->setText(QStringLiteral("nothing"));
    prompter.answer(PromptAnswer::Cancel);
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_EQ(library().current, 0u);
    // The text is remembered even though the search found nothing and was cancelled.
    EXPECT_EQ(app.lastLibrarySearch, QStringLiteral("nothing"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(app.librarySearch.isNull());
    EXPECT_TRUE(Button(SymbolButton::Search).isEnabled());
    // Opened again it shows the last text; closing its library closes it.
    Click(SymbolButton::Search);
    // The first dialog is gone, so its pointer and those of its controls must not be used again;
    // the new dialog is looked up afresh.
    dialog = window->findChild<QDialog*>("LibrarySearch");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("8001")->text(), QStringLiteral("nothing"));
    window->closeWithoutAsking();
    QApplication::processEvents();
    EXPECT_TRUE(app.librarySearch.isNull());
}

// The program's end takes an open search dialog with its window and touches nothing else.
TEST_F(LibraryWindowTest, TheFrameGoesWithASearchDialogOpen) {
    Click(SymbolButton::Search);
    ASSERT_FALSE(app.librarySearch.isNull());
    frame.reset();
    EXPECT_TRUE(app.librarySearch.isNull());
    // The window was destroyed together with the frame, so the pointer is cleared and a new frame
    // takes the old one's place before the fixture ends.
    window = nullptr;
    frame = std::make_unique<FrameWindow>(app);
}

TEST_F(LibraryWindowTest, SavedAndReopenedALibraryComesBackAndAsksOnlyWhenChanged) {
    DrawRectangle();
    library().currentSymbol().description = "box";
    Click(SymbolButton::New);
    const std::string path = Path("parts.qlb");
    dialogs.saveAnswers.push_back(path);
    Run(CommandId::Save);
    EXPECT_EQ(window->title(), path);
    EXPECT_FALSE(window->isChanged());
    DrawRectangle(); // a change of a symbol drawing changes the library
    EXPECT_TRUE(window->isChanged());
    // Answering No drops the rectangle just drawn in symbol 2, which is why that symbol's drawing
    // is empty after reopening.
    prompter.answer(PromptAnswer::No);
    Run(CommandId::Close);
    EXPECT_EQ(prompter.questions().back().text, "Save " + path + "?");
    dialogs.openAnswers.push_back(path);
    Run(CommandId::Open);
    window = qobject_cast<LibraryWindow*>(frame->activeChild());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), path);
    EXPECT_FALSE(window->isChanged());
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
    // Symbol 2 was shown when the library was saved, yet it opens at the first one.
    EXPECT_EQ(library().current, 0u);
    EXPECT_EQ(model::DescriptionText(library().currentSymbol()), "box");
    EXPECT_EQ(window->viewDocument()->objects.size(), 1u);
    EXPECT_TRUE(library().symbols[1]->drawing->objects.empty());
    Run(CommandId::Close); // unchanged: no question
}

TEST_F(LibraryWindowTest, ALinkedCopyOfASymbolIsRefusedInItselfAndRecordedElsewhere) {
    DrawRectangle();
    Click(SymbolButton::Copy);
    prompter.answer(PromptAnswer::Ok);
    // The clipboard holds symbol 1 and symbol 1 is shown, so pasting would make it contain itself.
    Run(CommandId::Paste);
    EXPECT_EQ(prompter.questions().back().text, "Circular Symbol Reference");
    EXPECT_EQ(window->viewDocument()->objects.size(), 1u);
    EXPECT_TRUE(library().dependents.empty());
    Click(SymbolButton::New);
    Run(CommandId::Paste);
    ASSERT_EQ(window->viewDocument()->objects.size(), 1u);
    EXPECT_EQ(window->viewDocument()->objects.front().type, model::ObjectType::Symbol);
    // The library becomes its own dependent: the entry names the document and the number of the
    // symbol holding the copy, 2. The copied symbol points to that entry by its index, 0, and the
    // holder's own list stays empty.
    ASSERT_EQ(library().dependents.size(), 1u);
    EXPECT_EQ(model::FixedTextString(library().dependents[0].name), "Library1");
    EXPECT_EQ(library().dependents[0].entry, 2);
    EXPECT_EQ(library().symbols[0]->dependentIndexes, (std::vector<std::uint16_t>{0}));
    EXPECT_TRUE(library().symbols[1]->dependentIndexes.empty());
}

// Saving under a new name carries the links along: a drawing's record in the library, and a
// library's name in the symbols placed in the drawing.
TEST_F(LibraryWindowTest, SavingUnderANewNameRenamesTheLinks) {
    DrawRectangle();
    Click(SymbolButton::Copy);
    dialogs.newAnswer = NewFileChoice::Drawing;
    Run(CommandId::New);
    auto* drawing = qobject_cast<DrawingWindow*>(frame->activeChild());
    ASSERT_NE(drawing, nullptr);
    Run(CommandId::Paste);
    ASSERT_EQ(library().dependents.size(), 1u);
    EXPECT_EQ(model::FixedTextString(library().dependents[0].name), "Drawing2");
    const std::string drawingPath = Path("Plan.qlp");
    dialogs.saveAnswers.push_back(drawingPath);
    Run(CommandId::SaveAs);
    EXPECT_EQ(model::FixedTextString(library().dependents[0].name), drawingPath);

    // Commands go to the active child, so the library must be in front before Save As, or the
    // drawing would be saved again.
    frame->mdiArea()->setActiveSubWindow(window->subWindow());
    QApplication::processEvents();
    ASSERT_EQ(frame->activeChild(), window);
    const std::string libraryPath = Path("parts.qlb");
    dialogs.saveAnswers.push_back(libraryPath);
    Run(CommandId::SaveAs);
    const auto& placed = drawing->viewDocument()->objects.front().as<model::SymbolGeometry>();
    EXPECT_EQ(model::FixedTextString(placed.libraryPath), libraryPath);
    // Rewriting the path alters the drawing after its own save, so it counts as changed, while the
    // library has just been written.
    EXPECT_TRUE(drawing->isChanged());
    EXPECT_FALSE(window->isChanged());
}

TEST_F(LibraryWindowTest, ADamagedLibraryOpensNoWindow) {
    const std::string path = Path("bad.qlb");
    // The length is given because the bytes contain a zero. The unnamed stream is destroyed at the
    // end of the statement, which closes the file before Open reads it.
    std::ofstream(path, std::ios::binary).write("\xF1\x43\x01\x00", 4);
    dialogs.openAnswers.push_back(path);
    prompter.answer(PromptAnswer::Ok);
    Run(CommandId::Open);
    EXPECT_EQ(prompter.questions().back().text, "Can't Load File - Bad File Format");
    // The one window left is the library the test began with.
    EXPECT_EQ(frame->documentWindows().size(), 1u);
}

} // namespace
} // namespace quillet::shell
