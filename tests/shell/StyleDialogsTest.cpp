// The style dialogs driven through their controls by id: start values, the bars' ranges, steps
// and inverted positions, the enable rules, what OK and Cancel give, and the samples' pixels.
#include "shell/FillColorDialog.h"
#include "shell/SampleButton.h"

#include "shell/DialogTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace quillet::shell {
namespace {

using testing::ControlById;

QString LabelText(const QDialog& d, const char* id) {
    return ControlById<QLabel>(d, id)->text();
}

TEST(FillColorDialog, OpensWithTheStartValuesAndTheBarsUpsideDown) {
    edit::FillChoice choice{false, 3, 255, 16, 0};
    FillColorDialog dialog(nullptr, choice, 96);
    EXPECT_EQ(dialog.windowTitle(), "Fill Color");
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3005")->isChecked());
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3016")->isChecked());
    EXPECT_EQ(ControlById<QRadioButton>(dialog, "3016")->text(), "Diag. Cross");
    const struct {
        const char* bar;
        const char* label;
        int position;
        const char* text;
    } bars[] = {{"3001", "3102", 0, "255"}, {"3002", "3103", 239, "16"}, {"3003", "3101", 255, "0"}};
    for (const auto& b : bars) {
        const auto* bar = ControlById<QScrollBar>(dialog, b.bar);
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->pageStep(), 16);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->value(), b.position) << b.bar;
        EXPECT_EQ(LabelText(dialog, b.label), b.text) << b.label;
    }
}

TEST(FillColorDialog, TransparentDisablesTheFillsAndBarsButNotTheSwatchesAndLabels) {
    edit::FillChoice choice; // transparent, solid, black
    FillColorDialog dialog(nullptr, choice, 96);
    dialog.show();
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3004")->isChecked());
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3013")->isChecked());
    const auto enabled = [&](const char* id) { return ControlById<QWidget>(dialog, id)->isEnabled(); };
    for (const char* id : {"3013", "3019", "3001", "3002", "3003"}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    for (const char* id : {"3006", "3012", "3101", "3102", "3103", "3004", "3005"}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    ControlById<QRadioButton>(dialog, "3005")->click();
    for (const char* id : {"3013", "3019", "3001", "3003"}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    ControlById<QRadioButton>(dialog, "3004")->click();
    EXPECT_FALSE(enabled("3017"));
}

TEST(FillColorDialog, OkTakesTheCheckedButtonsAndTheBarsCancelNothing) {
    edit::FillChoice choice{false, 0, 0, 0, 0};
    {
        FillColorDialog dialog(nullptr, choice, 96);
        dialog.show();
        ControlById<QRadioButton>(dialog, "3018")->click();
        ControlById<QScrollBar>(dialog, "3002")->setValue(5);
        ControlById<QPushButton>(dialog, "2")->click();
        EXPECT_EQ(dialog.result(), 0);
    }
    EXPECT_EQ(choice, (edit::FillChoice{false, 0, 0, 0, 0}));
    FillColorDialog dialog(nullptr, choice, 96);
    dialog.show();
    ControlById<QRadioButton>(dialog, "3018")->click();
    ControlById<QScrollBar>(dialog, "3002")->setValue(5);
    EXPECT_EQ(LabelText(dialog, "3103"), "250");
    ControlById<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(choice, (edit::FillChoice{false, 5, 0, 250, 0}));
}

// Real mouse and key events in the shown dialog: a click in the red bar's page area below
// the thumb lowers the value by 16, Home brings it to the top (255); a click on Transparent and
// Return for OK.
TEST(FillColorDialog, DrivenWithTheMouseAndKeys) {
    edit::FillChoice choice{false, 0, 0, 0, 0};
    FillColorDialog dialog(nullptr, choice, 96);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* red = ControlById<QScrollBar>(dialog, "3001");
    red->setFocus();
    QTest::keyClick(red, Qt::Key_Home);
    EXPECT_EQ(red->value(), 0);
    EXPECT_EQ(LabelText(dialog, "3102"), "255");
    QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(red->width() / 2, red->height() - 20));
    EXPECT_EQ(red->value(), 16);
    EXPECT_EQ(LabelText(dialog, "3102"), "239");
    auto* opaqueSwatch = ControlById<SampleButton>(dialog, "3006");
    EXPECT_EQ(opaqueSwatch->picture().pixel(10, 10) & 0xFFFFFFu, 0xEF0000u);
    auto* transparent = ControlById<QRadioButton>(dialog, "3004");
    QTest::mouseClick(transparent, Qt::LeftButton, {}, QPoint(4, transparent->height() / 2));
    EXPECT_TRUE(transparent->isChecked());
    EXPECT_FALSE(red->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_TRUE(choice.transparent);
    EXPECT_EQ(choice.red, 239);
}

} // namespace
} // namespace quillet::shell
