// Centring, the "New File" dialog's remembered choice and what it gives, and the about box.
#include "shell/AboutDialog.h"
#include "shell/CentreDialog.h"
#include "shell/DialogRunner.h"
#include "shell/FileOpenDialog.h"
#include "shell/FileSaveDialog.h"
#include "shell/ModalDialogs.h"
#include "shell/NewDialog.h"
#include "shell/QtPrompter.h"

#include "shell/DialogTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace quillet::shell {
namespace {

using testing::ControlById;

// The odd client size of 301 x 201 makes the halving inexact, so the rounding shows. Across, (800
// - 305) / 2 is 247.5 and gives 247; down, (800 - 205) / 2 is 297.5 and gives 297. Halving with
// the client size instead would give 249 and 299, so the test also fixes that the window's frame
// counts.
TEST(CentreDialog, HalvesTheSpareRoomWithIntegerDivision) {
    // The offscreen screen is 800 x 800.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    QWidget window;
    window.resize(301, 201);
    CentreDialog(&window);
    // The offscreen frame is 2 pixels wide on every side: 305 x 205 in all.
    ASSERT_EQ(window.frameGeometry().size(), QSize(305, 205));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(247, 297));
    // Centring may move the window but must not resize it.
    EXPECT_EQ(window.size(), QSize(301, 201));
}

// Builds each dialog without an owner, shows it and compares its centre with the screen's. A
// difference of 1 is allowed because QRect::center() works in whole pixels and rounds when a side
// is even.
TEST(CentreDialog, EveryDialogOpensCentred) {
    testing::ScriptedPrompter prompter;
    int newKind = kNewDrawing;
    // Taken before the file dialogs exist, to prove at the end that opening and destroying them
    // leaves the process's current directory as it was.
    const QString here = QDir::currentPath();
    // The table holds factories and not dialogs, so each dialog is built inside its own loop pass
    // and destroyed before the next one is made.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"open", [&] { return std::make_unique<FileOpenDialog>(nullptr, prompter, "*.QL*", ".QL*"); }},
        {"save", [&] { return std::make_unique<FileSaveDialog>(nullptr, prompter, "*.QLP", ".QLP"); }},
        {"new", [&] { return std::make_unique<NewDialog>(nullptr, newKind); }},
        {"about", [] { return std::make_unique<AboutDialog>(nullptr); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        const QPoint offset = dialog->frameGeometry().center() - dialog->screen()->geometry().center();
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);
    }
    EXPECT_EQ(QDir::currentPath(), here);
}

// A frame that is neither maximized nor centred on the 800 x 800 offscreen screen; with the
// offscreen frame of 2 pixels on every side it is 506 x 406 at (41, 63).
class FrameNotMaximized : public ::testing::Test {
protected:
    // Outlives the dialogs of each test, which are locals of the test body. That order matters: a
    // QWidget deletes the children it still has, and those dialogs are not the frame's to delete.
    QWidget frame;
    void SetUp() override {
        frame.move(41, 63);
        frame.resize(502, 402);
        frame.show();
        // The expected positions in the tests are worked out from this rectangle. A fatal failure
        // in SetUp keeps the test body from running, so a different platform frame is reported
        // here and not as wrong centring.
        ASSERT_EQ(frame.frameGeometry(), QRect(41, 63, 506, 406));
    }
    // The distance between the two centres along the worse axis, so that one comparison bounds
    // both x and y.
    static int Off(const QWidget& w, const QWidget& on) {
        const QPoint d = w.frameGeometry().center() - on.frameGeometry().center();
        return std::max(std::abs(d.x()), std::abs(d.y()));
    }
};

// The first two cases expect 41 + 100 = 141 and 63 + 100 = 163. In the third the frame hangs off
// the screen: -300 + 100 = -200 is raised to 0, and 500 + 100 = 600 is lowered to 595, the last
// position at which a height of 205 still fits in 800.
TEST_F(FrameNotMaximized, ADialogIsCentredOnTheFrameThroughEveryOwner) {
    struct Case {
        const char* name;
        QPoint frameAt;
        bool ownedByADialog;
        QPoint expected;
    };
    // (506 - 305) / 2 = 100 and (406 - 205) / 2 = 100, truncated.
    for (const Case c : {Case{"owned by the frame", {41, 63}, false, {141, 163}},
                         Case{"owned by a dialog of the frame", {41, 63}, true, {141, 163}},
                         Case{"kept on the screen", {-300, 500}, false, {0, 800 - 205}}}) {
        SCOPED_TRACE(c.name);
        frame.move(c.frameAt);
        // Small and far from the frame's centre, so that centring on the direct owner would land
        // near (500, 550) and could not be mistaken for (141, 163).
        QWidget owner(&frame, Qt::Dialog);
        owner.resize(101, 101);
        owner.move(600, 600);
        // Declared after its possible owner and therefore destroyed first. In the other order the
        // owner's destructor would try to delete a child that lives on the stack.
        QWidget dialog(c.ownedByADialog ? &owner : &frame, Qt::Dialog);
        dialog.resize(301, 201);
        CentreDialog(&dialog);
        EXPECT_EQ(dialog.frameGeometry().topLeft(), c.expected);
        EXPECT_EQ(dialog.size(), QSize(301, 201));
    }
}

// The same four factories as in the ownerless test, now with the frame as parent. The frame's
// centre is away from the screen's, so a dialog that ignored its owner would fail.
TEST_F(FrameNotMaximized, EveryDialogOpensCentredOnTheFrame) {
    testing::ScriptedPrompter prompter;
    int newKind = kNewDrawing;
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"open", [&] { return std::make_unique<FileOpenDialog>(&frame, prompter, "*.QL*", ".QL*"); }},
        {"save", [&] { return std::make_unique<FileSaveDialog>(&frame, prompter, "*.QLP", ".QLP"); }},
        {"new", [&] { return std::make_unique<NewDialog>(&frame, newKind); }},
        {"about", [&] { return std::make_unique<AboutDialog>(&frame); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        EXPECT_LE(Off(*dialog, frame), 1);
    }
}

// The boxes of the real prompter: owned by the active window, or by the frame while none is active,
// and centred on the frame whichever owns them.
TEST_F(FrameNotMaximized, MessageBoxesOpenCentredOnTheFrame) {
    QtPrompter prompter;
    prompter.setFrame(&frame);
    QWidget dialog(&frame, Qt::Dialog); // as a file dialog asks "Invalid File Path"
    dialog.resize(200, 100);
    dialog.move(300, 350);
    enum class Active { Frame, DialogOfTheFrame, None };
    // Each pass changes only which window is active; the box is expected at the same place in all
    // three.
    for (const Active active : {Active::Frame, Active::DialogOfTheFrame, Active::None}) {
        SCOPED_TRACE(static_cast<int>(active));
        // The dialog is shown only in the pass that makes it active, so the other passes run
        // without it on the screen.
        dialog.setVisible(active == Active::DialogOfTheFrame);
        QApplication::setActiveWindow(active == Active::Frame              ? &frame
                                      : active == Active::DialogOfTheFrame ? &dialog
                                                                           : nullptr);
        QRect box;
        bool seen = false;
        // ask() blocks until the box is closed, so the answer has to be queued beforehand. The
        // zero timer fires once the box's own event loop runs; it then measures the box and closes
        // it.
        QTimer::singleShot(0, [&] {
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                // Copied out before the box is rejected, since the box need not exist any more
                // when ask() returns.
                box = b->frameGeometry();
                b->reject();
            }
        });
        EXPECT_EQ(prompter.ask("Quillet", "Invalid File Path", platform::PromptButtons::OkCancel,
                               platform::PromptIcon::Exclamation),
                  platform::PromptAnswer::Cancel);
        // Without a box the rectangle would still be null and its centre would mean nothing, so
        // the test stops here.
        ASSERT_TRUE(seen);
        const QPoint d = box.center() - frame.frameGeometry().center();
        EXPECT_LE(std::max(std::abs(d.x()), std::abs(d.y())), 1) << "box at " << box.x() << ", " << box.y();
    }
}

// Four dialogs in turn share one variable. A click on a radio button writes to it at once, without
// waiting for OK, and the next dialog reads its start value from it.
TEST(NewDialog, OpensWithTheLastChoiceAndDrawingFirst) {
    int remembered = kNewDrawing; // as a run starts
    // Gives the id of the checked button, or 0 when neither is checked.
    const auto checked = [](const QDialog& d) {
        return ControlById<QRadioButton>(d, "6001")->isChecked()   ? 6001
               : ControlById<QRadioButton>(d, "6002")->isChecked() ? 6002
                                                                   : 0;
    };
    {
        NewDialog dialog(nullptr, remembered);
        EXPECT_EQ(checked(dialog), 6001);
        EXPECT_EQ(dialog.focusWidget(), ControlById<QRadioButton>(dialog, "6001"));
        EXPECT_TRUE(ControlById<QPushButton>(dialog, "1")->isDefault());
        ControlById<QRadioButton>(dialog, "6002")->click();
        ControlById<QPushButton>(dialog, "2")->click();
        EXPECT_EQ(dialog.result(), 0);
    }
    {
        // Remembered although the last dialog was cancelled; the focus is still on Drawing.
        NewDialog dialog(nullptr, remembered);
        EXPECT_EQ(checked(dialog), 6002);
        EXPECT_EQ(dialog.focusWidget(), ControlById<QRadioButton>(dialog, "6001"));
        ControlById<QPushButton>(dialog, "1")->click();
        // OK ends the dialog with the id of the checked button and not with the usual 1; Cancel
        // ends it with 0.
        EXPECT_EQ(dialog.result(), 6002);
    }
    {
        NewDialog dialog(nullptr, remembered);
        EXPECT_EQ(checked(dialog), 6002);
        ControlById<QRadioButton>(dialog, "6001")->click();
        ControlById<QPushButton>(dialog, "1")->click();
        EXPECT_EQ(dialog.result(), 6001);
    }
    NewDialog dialog(nullptr, remembered);
    EXPECT_EQ(checked(dialog), 6001);
}

// Runs the whole modal call and maps the dialog's result to a NewFileChoice. The last case picks
// Library first, to show that Cancel wins over a choice already made.
TEST(ModalDialogs, NewFileGivesTheKindChosenOrCancelled) {
    testing::ScriptedPrompter prompter;
    ModalDialogs dialogs(prompter);
    const struct Case {
        const char* kind;
        const char* button;
        NewFileChoice expected;
    } cases[] = {
        {"6002", "1", NewFileChoice::Library},
        {"6001", "1", NewFileChoice::Drawing},
        {"6002", "2", NewFileChoice::Cancelled},
    };
    for (const Case& c : cases) {
        // Queued before newFile() blocks. Capturing the case by reference works because the timer
        // fires inside that call, within the same loop pass.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ControlById<QRadioButton>(*dialog, c.kind)->click();
                ControlById<QPushButton>(*dialog, c.button)->click();
            }
        });
        // Starts afresh for each case, so that a choice remembered from the case before cannot
        // leak in.
        int lastKind = kNewDrawing;
        EXPECT_EQ(dialogs.newFile(nullptr, lastKind), c.expected) << c.kind << " then " << c.button;
    }
}

// The returned value and the remembered one part ways on Cancel: in the last case a click on 5102
// followed by button 2 returns 0, yet kPasteLinked stays in lastMethod.
TEST(PasteSpecialDialog, OpensWithTheRememberedMethodAndRemembersAClickEvenWhenCancelled) {
    testing::ScriptedPrompter prompter;
    ModalDialogs dialogs(prompter);
    const struct Case {
        int remembered;
        const char* click; // a method, or null for none
        const char* button;
        int expected;
        int rememberedAfter;
    } cases[] = {
        {kPasteNoLink, nullptr, "1", kPasteNoLink, kPasteNoLink},
        {kPasteSeparate, nullptr, "1", kPasteSeparate, kPasteSeparate},
        {kPasteNoLink, "5103", "1", kPasteSeparate, kPasteSeparate},
        {kPasteNoLink, "5102", "2", 0, kPasteLinked},
    };
    for (const Case& c : cases) {
        // Becomes true only if the dialog came up and the remembered button was checked before the
        // click, so it also catches a dialog that never appeared.
        bool startedRight = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                EXPECT_EQ(dialog->windowTitle(), "Paste Special");
                startedRight =
                    ControlById<QRadioButton>(*dialog, std::to_string(c.remembered).c_str())->isChecked();
                // With no click, OK must return the remembered method unchanged.
                if (c.click) {
                    ControlById<QRadioButton>(*dialog, c.click)->click();
                }
                ControlById<QPushButton>(*dialog, c.button)->click();
            }
        });
        int lastMethod = c.remembered;
        EXPECT_EQ(dialogs.pasteSpecial(nullptr, lastMethod), c.expected) << c.remembered << " " << c.button;
        EXPECT_TRUE(startedRight) << c.remembered;
        EXPECT_EQ(lastMethod, c.rememberedAfter) << c.remembered << " " << c.button;
    }
}

TEST(AboutDialog, EveryWayOfClosingEndsWithOne) {
    AboutDialog byOk(nullptr);
    byOk.show();
    ControlById<QPushButton>(byOk, "1")->click();
    EXPECT_EQ(byOk.result(), 1);
    EXPECT_FALSE(byOk.isVisible());

    AboutDialog byEscape(nullptr);
    byEscape.show();
    // QDialog turns the Escape key into reject(), whose usual result is 0. This dialog has to
    // report 1 here as it does for OK.
    byEscape.reject();
    EXPECT_EQ(byEscape.result(), 1);
    EXPECT_FALSE(byEscape.isVisible());
}

} // namespace
} // namespace quillet::shell
