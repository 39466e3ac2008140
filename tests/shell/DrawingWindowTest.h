#pragma once
// A real drawing window for tests, driven as a user drives it: a frame with a scripted prompter,
// one new drawing with its rulers off, and mouse messages in device pixels into its view. As made,
// the window is maximized so the whole page fits, with snapping off (every device pixel is a press
// point of its own, 15 LogicalUnits at 96 pixels per inch); a fixture that sets wholePage to false
// in its constructor gets the window as New opens it in a frame of frameSize, snapping on.
#include "NoDialogs.h"
#include "model/DrawingDocument.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/FrameWindow.h"
#include "support/ScriptedPrompter.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quillet::testing {

class DrawingWindowTest : public ::testing::Test {
public: // the tables' actions drive the window too
    ScriptedPrompter prompter;
    NoDialogs dialogs;
    shell::AppContext app{prompter, dialogs, 96, 96};
    std::unique_ptr<shell::FrameWindow> frame;
    shell::DrawingWindow* window = nullptr;
    bool wholePage = true;
    QSize frameSize{1200, 1300}; // with the window maximized the whole page fits: no drag scrolls

    void SetUp() override {
        frame = std::make_unique<shell::FrameWindow>(app);
        frame->resize(frameSize);
        frame->show();
        frame->dispatchCommand(shell::CommandId::New);
        QApplication::processEvents();
        window = qobject_cast<shell::DrawingWindow*>(frame->activeChild());
        ASSERT_NE(window, nullptr);
        if (!wholePage) {
            doc().rulerShown = 0;
            view().invalidateAll();
            return;
        }
        window->showMaximized();
        QApplication::processEvents();
        doc().rulerShown = 0;
        doc().snapToGrid = 0; // every device pixel is a press point of its own
        view().updateScrollBars();
        view().invalidateAll();
        view().updateNow();
        ASSERT_GT(view().clientSize().width(), 860);
        ASSERT_GT(view().clientSize().height(), 1060);
        ASSERT_EQ(doc().originX, 0);
        ASSERT_EQ(doc().originY, 0);
    }
    void TearDown() override {
        EXPECT_FALSE(app.environment.toolDrag.active());
        for (shell::DocumentWindow* w : frame->documentWindows()) {
            w->closeWithoutAsking();
        }
        QApplication::processEvents();
        frame.reset();
        EXPECT_TRUE(prompter.scriptUsedUp());
    }

    model::DrawingDocument& doc() { return *window->viewDocument(); }
    view::DrawingView& view() { return *window->view(); }
    edit::EditView& editView() { return *window->view(); }

    // The view's pixels after everything pending was painted.
    QImage shown() {
        view().updateNow();
        return view().surface().copy();
    }
    // The view's pixels when everything is painted afresh from the document.
    QImage repainted() {
        view().invalidateAll();
        return shown();
    }

    QPoint At(int x, int y) {
        const render::DevicePoint d = view().mapping().LogicalToDevice(x, y);
        return {d.x, d.y};
    }
    // Every press is preceded by the move that brings the mouse there, as with a real mouse: the
    // hover finds the handle the press acts on.
    void moveTo(QPoint device, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseEvent(QTest::MouseMove, &view(), Qt::NoButton, keys, device);
    }
    void press(QPoint device, Qt::KeyboardModifiers keys = {}) {
        moveTo(device, keys);
        QTest::mousePress(&view(), Qt::LeftButton, keys, device);
    }
    void release(QPoint device, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(&view(), Qt::LeftButton, keys, device);
    }
    void click(QPoint device, Qt::KeyboardModifiers keys = {}) {
        press(device, keys);
        release(device, keys);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        press(from, keys);
        moveTo(to, keys);
        release(to, keys);
    }
};

} // namespace quillet::testing
