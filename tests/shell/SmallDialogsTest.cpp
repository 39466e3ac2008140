// Centring, the "New File" dialog's remembered choice and the about box.
#include "shell/AboutDialog.h"
#include "shell/CentreDialog.h"
#include "shell/FileOpenDialog.h"
#include "shell/FileSaveDialog.h"
#include "shell/NewDialog.h"

#include "shell/DialogTestSupport.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <functional>
#include <memory>

namespace quillet::shell {
namespace {

using testing::ControlById;

TEST(CentreDialog, HalvesTheSpareRoomWithIntegerDivision) {
    // The offscreen screen is 800 x 800.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    QWidget window;
    window.resize(301, 201);
    CentreDialog(&window);
    // The offscreen frame is 2 pixels wide on every side: 305 x 205 in all.
    ASSERT_EQ(window.frameGeometry().size(), QSize(305, 205));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(247, 297));
    EXPECT_EQ(window.size(), QSize(301, 201));
}

TEST(CentreDialog, EveryDialogOpensCentred) {
    testing::ScriptedPrompter prompter;
    const QString here = QDir::currentPath();
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"open", [&] { return std::make_unique<FileOpenDialog>(nullptr, prompter, "*.QL*", ".QL*"); }},
        {"save", [&] { return std::make_unique<FileSaveDialog>(nullptr, prompter, "*.QLP", ".QLP"); }},
        {"new", [] { return std::make_unique<NewDialog>(nullptr); }},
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

TEST(NewDialog, OpensWithTheLastChoiceAndDrawingFirst) {
    const auto checked = [](const QDialog& d) {
        return ControlById<QRadioButton>(d, "6001")->isChecked()   ? 6001
               : ControlById<QRadioButton>(d, "6002")->isChecked() ? 6002
                                                                   : 0;
    };
    {
        NewDialog dialog(nullptr);
        EXPECT_EQ(checked(dialog), 6001);
        EXPECT_EQ(dialog.focusWidget(), ControlById<QRadioButton>(dialog, "6001"));
        EXPECT_TRUE(ControlById<QPushButton>(dialog, "1")->isDefault());
        ControlById<QRadioButton>(dialog, "6002")->click();
        ControlById<QPushButton>(dialog, "2")->click();
        EXPECT_EQ(dialog.result(), 0);
    }
    {
        // Remembered although the last dialog was cancelled; the focus is still on Drawing.
        NewDialog dialog(nullptr);
        EXPECT_EQ(checked(dialog), 6002);
        EXPECT_EQ(dialog.focusWidget(), ControlById<QRadioButton>(dialog, "6001"));
        ControlById<QPushButton>(dialog, "1")->click();
        EXPECT_EQ(dialog.result(), 6002);
    }
    {
        NewDialog dialog(nullptr);
        EXPECT_EQ(checked(dialog), 6002);
        ControlById<QRadioButton>(dialog, "6001")->click();
        ControlById<QPushButton>(dialog, "1")->click();
        EXPECT_EQ(dialog.result(), 6001);
    }
    NewDialog dialog(nullptr);
    EXPECT_EQ(checked(dialog), 6001);
}

TEST(AboutDialog, EveryWayOfClosingEndsWithOne) {
    AboutDialog byOk(nullptr);
    byOk.show();
    ControlById<QPushButton>(byOk, "1")->click();
    EXPECT_EQ(byOk.result(), 1);
    EXPECT_FALSE(byOk.isVisible());

    AboutDialog byEscape(nullptr);
    byEscape.show();
    byEscape.reject();
    EXPECT_EQ(byEscape.result(), 1);
    EXPECT_FALSE(byEscape.isVisible());
}

} // namespace
} // namespace quillet::shell
