/*
 * Drives a real frame and library window from a Google Test fixture, with scripted answers
 * standing in for the dialogs a user would see. Commands and mouse events go into the widgets, and
 * code that needs a dialog reaches the scripted runner through the shared application context.
 * Tests queue the answers before the action that asks for them, then inspect the document, the
 * button states or the recorded dialog input. Each test gets its own frame, which is closed and
 * destroyed before the prompter's script is checked.
 */
#pragma once
// A frame with one new library window for tests, driven as a user drives it: the button bar
// clicked with the mouse, commands by number, dialogs and questions answered by a script, files
// in a temporary directory.
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/ObjectOperations.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/ExportSettings.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/SymbolButtonBar.h"
#include "shell/ToolPalette.h"
#include "support/ScriptedPrompter.h"
#include "view/DrawingView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace quillet::testing {

using namespace quillet::shell;

class LibraryDialogs final : public DialogRunner {
public:
    // Stays in force for every call, unlike the queued answers, so SetUp's New command yields a
    // library window without any preparation.
    NewFileChoice newAnswer = NewFileChoice::Library;
    std::deque<std::string> openAnswers, saveAnswers;
    // Each entry serves one dialog: a value replaces the properties and accepts, while an empty
    // optional cancels and leaves them as they were.
    std::deque<std::optional<SymbolProperties>> propertiesAnswers; // none: Cancel
    std::vector<SymbolProperties> propertiesShown;

    std::optional<std::string> openFile(QWidget*, const std::string&, const std::string&) override {
        return Next(openAnswers);
    }
    std::optional<SaveDialogResult> saveFile(QWidget*, const std::string&, const std::string&) override {
        const auto name = Next(saveAnswers);
        if (!name) {
            return std::nullopt;
        }
        return SaveDialogResult{*name};
    }
    NewFileChoice newFile(QWidget*, int&) override { return newAnswer; }
    void about(QWidget*) override {}
    // Zero is returned without touching lastMethod. Any other value is both stored there and
    // returned, so an answer of 2 gives lastMethod 2 and result 2. The answer is not used up.
    int pasteSpecial(QWidget*, int& lastMethod) override {
        if (pasteSpecialAnswer != 0) {
            lastMethod = pasteSpecialAnswer;
        }
        return pasteSpecialAnswer;
    }
    int pasteSpecialAnswer = 0;
    // Export with the format and file given here (0: an unexpected dialog).
    int exportDrawing(QWidget*, ExportSettings& settings) override {
        if (exportFormat == 0) {
            ADD_FAILURE() << "unexpected Export dialog";
            return 0;
        }
        settings.format = exportFormat;
        settings.fileName = exportFile;
        settings.currentSelection = false;
        return exportFormat;
    }
    int exportFormat = 0;
    std::string exportFile;
    // Always declines and leaves the choice alone; the counter lets a test tell whether the dialog
    // was asked for.
    bool fillColor(QWidget*, edit::FillChoice&, int) override {
        ++fillDialogs;
        return false;
    }
    int fillDialogs = 0;
    bool symbolProperties(QWidget*, SymbolProperties& properties) override {
        // Recorded before the answer is applied, so a test sees what the dialog was opened with,
        // even when it is cancelled or unexpected.
        propertiesShown.push_back(properties);
        if (propertiesAnswers.empty()) {
            ADD_FAILURE() << "unexpected Properties dialog";
            return false;
        }
        const auto answer = propertiesAnswers.front();
        propertiesAnswers.pop_front();
        if (answer) {
            properties = *answer;
        }
        return answer.has_value();
    }

private:
    // Takes answers in the order they were queued. An empty queue fails the test but returns no
    // name, so the caller carries on as if the dialog had been cancelled.
    static std::optional<std::string> Next(std::deque<std::string>& q) {
        if (q.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return std::nullopt;
        }
        auto a = q.front();
        q.pop_front();
        return a;
    }
};

class LibraryWindowTest : public ::testing::Test {
protected:
    quillet::testing::ScriptedPrompter prompter;
    LibraryDialogs dialogs;
    // Built from the two members above, so it must stay declared after them; members are destroyed
    // in reverse order, and the context goes first.
    AppContext app{prompter, dialogs, 96, 96};
    std::unique_ptr<FrameWindow> frame;
    LibraryWindow* window = nullptr;
    QTemporaryDir dir;

    void SetUp() override {
        frame = std::make_unique<FrameWindow>(app);
        frame->resize(1000, 800);
        frame->show();
        Run(CommandId::New);
        // The cast gives null if the active child is of another type, and the assertion then stops
        // the test body from running.
        window = qobject_cast<LibraryWindow*>(frame->activeChild());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // Closing without asking keeps modified documents from raising questions that the script
        // has no answers for. This uses the frame rather than window, because TearDown also runs
        // when the assertion in SetUp fails.
        for (DocumentWindow* w : frame->documentWindows()) {
            w->closeWithoutAsking();
        }
        QApplication::processEvents();
        frame.reset();
        // Answers left in the script mean an expected question was never asked, which fails the
        // test.
        EXPECT_TRUE(prompter.scriptUsedUp());
    }
    // Handles pending events before returning, so a test can check results straight after the
    // call.
    void Run(CommandId id) {
        frame->dispatchCommand(id);
        QApplication::processEvents();
    }
    model::LibraryDocument& library() { return window->library(); }
    SymbolButtonWidget& Button(SymbolButton b) { return *window->buttonBar().buttonWidget(b); }
    void Click(SymbolButton b) {
        // The point is in the button widget's own coordinates.
        QTest::mouseClick(&Button(b), Qt::LeftButton, {}, QPoint(30, 17));
        QApplication::processEvents();
    }
    // Prev, Next, New, Clear, Copy, Search, Props.
    std::vector<bool> States() {
        std::vector<bool> states;
        for (int i = 0; i < kSymbolButtonCount; ++i) {
            states.push_back(Button(static_cast<SymbolButton>(i)).isEnabled());
        }
        return states;
    }
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (const auto& e : library().symbols) {
            numbers.push_back(e->entryNumber);
        }
        return numbers;
    }
    // A rectangle drawn with the Rectangle tool, as a user drags it in the view.
    void DrawRectangle() {
        window->palette().selectTool(tools::ToolId::Rectangle);
        view::DrawingView& v = *window->view();
        // The drag runs from (100, 100) to (180, 150) in view coordinates, 80 pixels across and 50
        // down. The move with the button held comes before the release, so the view sees a drag
        // rather than two separate positions.
        QTest::mouseEvent(QTest::MouseMove, &v, Qt::NoButton, {}, QPoint(100, 100));
        QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseEvent(QTest::MouseMove, &v, Qt::LeftButton, {}, QPoint(180, 150));
        QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(180, 150));
        QApplication::processEvents();
    }
    bool Enabled(CommandId id) {
        // Refreshes the menu state first, so that the action is not read as it stood at an earlier
        // update.
        frame->updateMenuState();
        return frame->action(id)->isEnabled();
    }
    std::string Path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }
};

} // namespace quillet::testing
