// The style dialogs driven through their controls by id: start values, the bars' ranges, steps
// and inverted positions, the enable rules, what OK and Cancel give, and the samples' pixels.
#include "shell/FillColorDialog.h"
#include "shell/FontFaces.h"
#include "shell/FontsSelectDialog.h"
#include "shell/LineEndingsDialog.h"
#include "shell/PenSelDialog.h"
#include "shell/PolygonTypeDialog.h"
#include "shell/SampleButton.h"

#include "shell/DialogTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace quillet::shell {
namespace {

using testing::ControlById;

// Reads a label by its control id; the tests use it for the numbers shown beside the bars.
QString LabelText(const QDialog& d, const char* id) {
    return ControlById<QLabel>(d, id)->text();
}

// Each style dialog opens centred on the frame that owns it, here a window off the screen's centre.
TEST(StyleDialogs, EveryOneOpensCentredOnItsFrame) {
    // With this place and size the frame's centre lies about 35 pixels above that of an 800 x 800
    // screen, well beyond the tolerance of 1, so centring on the screen would fail.
    QWidget frame;
    frame.move(41, 63);
    frame.resize(700, 600);
    frame.show();
    // The dialogs are handed these variables to start from, so they are declared outside the loop
    // and outlive each dialog.
    edit::FillChoice fill;
    edit::LineChoice line;
    int radio = 0;
    model::CurrentFont font{model::MakeFaceName("Helv"), 10, 0, 0, 0};
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"fill", [&] { return std::make_unique<FillColorDialog>(&frame, fill, 96); }},
        {"lines", [&] { return std::make_unique<PenSelDialog>(&frame, line, 96); }},
        {"endings", [&] { return std::make_unique<LineEndingsDialog>(&frame, 0, radio, 96); }},
        {"polygon", [&] { return std::make_unique<PolygonTypeDialog>(&frame, model::ObjectType::Polygon); }},
        {"font",
         [&] { return std::make_unique<FontsSelectDialog>(&frame, font, std::vector<FontFace>{}, 96); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        const QPoint d = dialog->frameGeometry().center() - frame.frameGeometry().center();
        EXPECT_LE(std::max(std::abs(d.x()), std::abs(d.y())), 1);
    }
}

// The bars run upside down: position is 255 minus the colour value. Red 255 therefore sits at 0,
// green 16 at 239 and blue 0 at 255, while the labels show the values themselves. Fill 3 checks
// button 3013 + 3 = 3016.
TEST(FillColorDialog, OpensWithTheStartValuesAndTheBarsUpsideDown) {
    edit::FillChoice choice{false, 3, 255, 16, 0};
    FillColorDialog dialog(nullptr, choice, 96);
    EXPECT_EQ(dialog.windowTitle(), "Fill Color");
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3005")->isChecked());
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3016")->isChecked());
    EXPECT_EQ(ControlById<QRadioButton>(dialog, "3016")->text(), "Diag. Cross");
    // The label ids do not follow the order of the bars: red is 3001 with 3102, green 3002 with
    // 3103, and blue 3003 with 3101.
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

// The radio pair 3004 and 3005 has to stay enabled in both states, or there would be no way back
// from transparent. The rule is checked at opening and again after a click in each direction.
TEST(FillColorDialog, TransparentDisablesTheFillsAndBarsButNotTheSwatchesAndLabels) {
    edit::FillChoice choice; // transparent, solid, black
    FillColorDialog dialog(nullptr, choice, 96);
    dialog.show();
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3004")->isChecked());
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "3013")->isChecked());
    // Looks the control up as a plain QWidget, so one helper serves buttons, bars and labels
    // alike.
    const auto enabled = [&](const char* id) { return ControlById<QWidget>(dialog, id)->isEnabled(); };
    for (const char* id : {"3013", "3019", "3001", "3002", "3003"}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    for (const char* id : {"3006", "3012", "3101", "3102", "3103", "3004", "3005"}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    // Opaque has to bring the fills and bars back at once, in the same open dialog.
    ControlById<QRadioButton>(dialog, "3005")->click();
    for (const char* id : {"3013", "3019", "3001", "3003"}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    ControlById<QRadioButton>(dialog, "3004")->click();
    EXPECT_FALSE(enabled("3017"));
}

// Makes the same two changes twice, first ending with Cancel and then with OK, so the only
// difference in the outcome comes from the closing button.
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
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(choice, (edit::FillChoice{false, 0, 0, 0, 0}));
    FillColorDialog dialog(nullptr, choice, 96);
    dialog.show();
    ControlById<QRadioButton>(dialog, "3018")->click();
    ControlById<QScrollBar>(dialog, "3002")->setValue(5);
    // The label follows the bar while the dialog is open: position 5 shows 255 - 5 = 250.
    EXPECT_EQ(LabelText(dialog, "3103"), "250");
    ControlById<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(dialog.result(), 1);
    // The fill is the distance from the first fill button, 3018 - 3013 = 5, and green comes from
    // the bar as 250. The untouched red and blue stay 0.
    EXPECT_EQ(choice, (edit::FillChoice{false, 5, 0, 250, 0}));
}

// Real mouse and key events in the shown dialog: a click in the red bar's page area below
// the thumb lowers the value by 16, Home brings it to the top (255); a click on Transparent and
// Return for OK.
TEST(FillColorDialog, DrivenWithTheMouseAndKeys) {
    // Red 0 puts the bar at its bottom position 255, so Home has the whole range to travel.
    edit::FillChoice choice{false, 0, 0, 0, 0};
    FillColorDialog dialog(nullptr, choice, 96);
    dialog.show();
    // Mouse clicks are aimed at positions inside the controls, so the window must be up and laid
    // out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* red = ControlById<QScrollBar>(dialog, "3001");
    red->setFocus();
    QTest::keyClick(red, Qt::Key_Home);
    EXPECT_EQ(red->value(), 0);
    EXPECT_EQ(LabelText(dialog, "3102"), "255");
    // After Home the thumb is at the top, so a point 20 pixels above the lower end is in the page
    // area below it. One page moves the bar from 0 to 16, and the value falls to 255 - 16 = 239.
    QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(red->width() / 2, red->height() - 20));
    EXPECT_EQ(red->value(), 16);
    EXPECT_EQ(LabelText(dialog, "3102"), "239");
    auto* opaqueSwatch = ControlById<SampleButton>(dialog, "3006");
    // The swatch is redrawn as the bar moves: 239 is 0xEF, hence 0xEF0000. The mask drops the
    // alpha byte, which pixel() also returns.
    EXPECT_EQ(opaqueSwatch->picture().pixel(10, 10) & 0xFFFFFFu, 0xEF0000u);
    auto* transparent = ControlById<QRadioButton>(dialog, "3004");
    // Aims at the round indicator at the left end, since a radio button does not react to clicks
    // across its full width.
    QTest::mouseClick(transparent, Qt::LeftButton, {}, QPoint(4, transparent->height() / 2));
    EXPECT_TRUE(transparent->isChecked());
    EXPECT_FALSE(red->isEnabled());
    // Sent to the dialog and not to a button, so it is the default button that has to answer it.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_TRUE(choice.transparent);
    // Choosing transparent does not throw the colour away; the disabled bar's value is still taken
    // on OK.
    EXPECT_EQ(choice.red, 239);
}

// Unlike the colour bars, the width bar is not inverted: its position is the width. Style 2 checks
// button 4001 + 2 = 4003.
TEST(PenSelDialog, TheWidthBarRunsFromOneTo360WithPageSteps17) {
    edit::LineChoice choice{2, 1, 0, 0, 0};
    PenSelDialog dialog(nullptr, choice, 96);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Line Style");
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "4003")->isChecked());
    EXPECT_EQ(ControlById<QRadioButton>(dialog, "4005")->text(), "Dash-Dot-Dot");
    auto* width = ControlById<QScrollBar>(dialog, "4020");
    EXPECT_EQ(width->orientation(), Qt::Horizontal);
    EXPECT_EQ(LabelText(dialog, "3104"), "1");
    // Already at the minimum of 1, so a step down must leave it there and not reach a width of 0.
    width->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(width->value(), 1);
    // One page is 17, so 1 becomes 18; from the upper end the same page gives 360 - 17 = 343.
    width->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(width->value(), 18);
    EXPECT_EQ(LabelText(dialog, "3104"), "18");
    width->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(width->value(), 360);
    width->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(width->value(), 343);
    // The colour bars are those of the fill dialog.
    auto* green = ControlById<QScrollBar>(dialog, "3002");
    // Green starts at 0, which is position 255; one page up the bar is position 239, and the label
    // shows 16.
    EXPECT_EQ(green->value(), 255);
    EXPECT_EQ(green->pageStep(), 16);
    green->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(LabelText(dialog, "3103"), "16");
    ControlById<QRadioButton>(dialog, "4002")->click();
    ControlById<QPushButton>(dialog, "1")->click();
    // Button 4002 gives style 1, the width is the 343 left by the last page step, and green is 16.
    EXPECT_EQ(choice, (edit::LineChoice{1, 343, 0, 16, 0}));
}

// The samples follow the width bar: 20 units draw 1 pixel with the dashes, 30 draw 2 pixels, all
// solid, at 96 pixels per inch.
TEST(PenSelDialog, SamplesAreOnePixelDashedAt20UnitsAndTwoPixelsSolidAt30) {
    // Pure red lets the test tell the pixels of the line from everything else in the sample.
    edit::LineChoice choice{0, 20, 255, 0, 0};
    PenSelDialog dialog(nullptr, choice, 96);
    // Counts the pixel rows that hold any red, which is the line's thickness, and sets solid only
    // if each of those rows is red over the full width of the picture.
    const auto rows = [&](const char* id, bool& solid) {
        const QImage picture = ControlById<SampleButton>(dialog, id)->picture();
        int redRows = 0;
        // A picture without any red would leave this true, but the returned count of 0 would then
        // fail the check on the rows.
        solid = true;
        for (int y = 0; y < picture.height(); ++y) {
            int red = 0;
            for (int x = 0; x < picture.width(); ++x) {
                red += (picture.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u ? 1 : 0;
            }
            if (red > 0) {
                ++redRows;
                solid = solid && red == picture.width();
            }
        }
        return redRows;
    };
    // Both widths are set in one open dialog, and the picture is fetched anew each time, so the
    // samples have to be redrawn when the bar moves.
    for (const int width : {20, 30}) {
        ControlById<QScrollBar>(dialog, "4020")->setValue(width);
        for (const char* id : {"4008", "4009", "4010", "4011", "4012"}) {
            bool solid = false;
            EXPECT_EQ(rows(id, solid), width == 20 ? 1 : 2) << id;
            // At width 20 only 4008 may be solid; at 30 all five must be. The id is wrapped in a
            // std::string because comparing two char pointers would compare addresses. The rows()
            // call just before has to come first, as it fills in solid.
            EXPECT_EQ(solid, width == 30 || std::string(id) == "4008") << id << " at " << width;
        }
    }
}

// The dialog ends with the id of the checked radio button, not with 1. Codes and ids do not differ
// by a fixed amount, as code 0 is 8116 and code 7 is 8118, so the id cannot be computed by adding
// the code to a base.
TEST(LineEndingsDialog, OpensOnTheCodeAndEndsWithTheRadioChosen) {
    int remembered = 0;
    {
        LineEndingsDialog dialog(nullptr, 7, remembered, 96);
        EXPECT_EQ(dialog.windowTitle(), "Line Endings");
        EXPECT_TRUE(ControlById<QRadioButton>(dialog, "8118")->isChecked());
        ControlById<QPushButton>(dialog, "1")->click();
        EXPECT_EQ(dialog.result(), 8118); // OK at once gives what is checked
    }
    {
        LineEndingsDialog dialog(nullptr, 0, remembered, 96);
        EXPECT_TRUE(ControlById<QRadioButton>(dialog, "8116")->isChecked());
        // This click is remembered although the dialog is then cancelled with 0; the third dialog
        // relies on it to open on 8113.
        ControlById<QRadioButton>(dialog, "8113")->click();
        ControlById<QPushButton>(dialog, "2")->click();
        EXPECT_EQ(dialog.result(), 0);
    }
    // A code outside 0 to 8 opens on the button last chosen.
    LineEndingsDialog dialog(nullptr, 12, remembered, 96);
    EXPECT_TRUE(ControlById<QRadioButton>(dialog, "8113")->isChecked());
    ControlById<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(dialog.result(), 8113);
    // The samples: code 2's filled squares at both ends, code 8's one arrowhead on the right.
    const QImage squares = ControlById<SampleButton>(dialog, "8102")->picture();
    const QImage arrow = ControlById<SampleButton>(dialog, "8100")->picture();
    // The middle row of the sample, where a line ending is at its fullest; a height of 20 gives
    // (20 - 6) / 2 + 3 = 10.
    const int mid = (squares.height() - 6) / 2 + 3;
    // Column 2 and column width - 3 are both the third pixel from their edge, so the two ends are
    // probed alike.
    EXPECT_EQ(squares.pixel(2, mid) & 0xFFFFFFu, 0u);
    EXPECT_EQ(squares.pixel(squares.width() - 3, mid) & 0xFFFFFFu, 0u);
    // White close to the left edge shows that code 8 draws nothing there, while the right end is
    // black.
    EXPECT_EQ(arrow.pixel(1, mid) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(arrow.pixel(arrow.width() - 3, mid) & 0xFFFFFFu, 0u);
}

// The result is the button's id less 8193, so 8201, 8202 and 8203 give 8, 9 and 10, and Cancel
// gives 0. The two cases that click before OK show that the result follows the button and not the
// object's original type.
TEST(PolygonTypeDialog, OpensOnTheObjectsTypeAndEndsWithTheTypeChosen) {
    const struct {
        model::ObjectType type;
        const char* checked;
        const char* click;
        const char* button;
        int result;
    } cases[] = {{model::ObjectType::Polygon, "8201", nullptr, "1", 8},
                 {model::ObjectType::Segment, "8202", "8203", "1", 10},
                 {model::ObjectType::Bezier, "8203", "8202", "1", 9},
                 {model::ObjectType::Polygon, "8201", "8202", "2", 0}};
    for (const auto& c : cases) {
        PolygonTypeDialog dialog(nullptr, c.type);
        EXPECT_EQ(dialog.windowTitle(), "Polygon Type");
        EXPECT_TRUE(ControlById<QRadioButton>(dialog, c.checked)->isChecked()) << c.checked;
        // A null entry means no click, so OK has to return the type the dialog opened on.
        if (c.click) {
            ControlById<QRadioButton>(dialog, c.click)->click();
        }
        ControlById<QPushButton>(dialog, c.button)->click();
        EXPECT_EQ(dialog.result(), c.result) << c.checked;
    }
    // The temporary dialog lives until the end of the whole expression, which is long enough to
    // read the button's text.
    EXPECT_EQ(
        ControlById<QRadioButton>(PolygonTypeDialog(nullptr, model::ObjectType::Bezier), "8202")->text(),
        "Open");
}

// A raster face whose fonts have cells of 13 and 16 pixels with internal leading 3 and 4 (and 13
// again), and two scalable faces.
std::vector<FontFace> Faces() {
    // Each cell pair is height and internal leading, and only the raster face has any. The order
    // of the faces matters, since tests pick them by row and expect the first name that matches.
    return {{"Fixedsys", true, 0x31, 0, {{13, 3}, {16, 4}}},
            {"Liberation Sans", false, 0x22, 0, {}},
            {"Liberation Serif", false, 0x12, 0, {}}};
}

// The leading is taken off the cell height first, 13 - 3 = 10 and 16 - 4 = 12, and half the
// resolution is added before dividing. At 96 this gives 768 / 96 = 8 and 912 / 96 = 9; at 120 it
// gives 780 / 120 = 6 and 924 / 120 = 7. Scalable faces have no cells to compute from and get the
// fixed list.
TEST(FontFaces, RasterSizesAreRoundedPointsAndOtherFacesGetTheFixedSizes) {
    const std::vector<FontFace> faces = Faces();
    EXPECT_EQ(FaceSizes(faces[0], 96), (std::vector<int>{8, 9})); // (10 × 72 + 48) / 96, (12 × 72 + 48) / 96
    EXPECT_EQ(FaceSizes(faces[0], 120), (std::vector<int>{6, 7}));
    EXPECT_EQ(FaceSizes(faces[1], 96), (std::vector<int>{6, 8, 10, 12, 14, 16, 18, 20, 24, 32, 40}));
}

TEST(FontFaces, TheSystemsFacesComeOnceEachWithStorableNames) {
    const std::vector<FontFace> faces = SystemFontFaces();
    std::set<std::string> names;
    int pitches = 0;
    for (const FontFace& face : faces) {
        // insert() reports false in second when the name is already in the set, so a face listed
        // twice fails here.
        EXPECT_TRUE(names.insert(face.name).second) << face.name;
        EXPECT_LT(face.name.size(), 32u) << face.name;
        // Qt can add the foundry to a family name in square brackets.
        EXPECT_EQ(face.name.find('['), std::string::npos) << face.name; // no foundry
        if (face.name == "DejaVu Sans") {
            EXPECT_EQ(face.pitchAndFamily, 2); // variable pitch
            ++pitches;
        }
        if (face.name == "DejaVu Sans Mono") {
            EXPECT_EQ(face.pitchAndFamily, 1); // fixed pitch
            ++pitches;
        }
    }
    // Both DejaVu faces must be installed for this test. Without the count, the pitch checks
    // inside the loop would pass unnoticed on a system that has neither.
    EXPECT_EQ(pitches, 2);
}

// "Liberation" is only the start of two names, and the first in list order, Liberation Sans, is
// selected. It is scalable, so the list holds the 11 fixed sizes, and 12 is among them and gets
// selected as well.
TEST(FontsSelectDialog, OpensOnTheFaceThatBeginsWithTheCurrentNameAndItsSizes) {
    model::CurrentFont font{model::MakeFaceName("Liberation"), 12, 3, 0, 0};
    FontsSelectDialog dialog(nullptr, font, Faces(), 96);
    EXPECT_EQ(dialog.windowTitle(), "Set Font");
    const auto* faces = ControlById<QListWidget>(dialog, "1001");
    const auto* sizes = ControlById<QListWidget>(dialog, "2001");
    EXPECT_EQ(testing::ListTexts(*faces), (QStringList{"Fixedsys", "Liberation Sans", "Liberation Serif"}));
    ASSERT_EQ(faces->selectedItems().size(), 1);
    EXPECT_EQ(faces->selectedItems().front()->text(), "Liberation Sans");
    EXPECT_EQ(sizes->count(), 11);
    EXPECT_EQ(ControlById<QLineEdit>(dialog, "2002")->text(), "12");
    ASSERT_EQ(sizes->selectedItems().size(), 1);
    EXPECT_EQ(sizes->selectedItems().front()->text(), "12");
}

TEST(FontsSelectDialog, ATypedSizeIsKeptWhenTheFaceChangesAndUsedOnOk) {
    // The style bits and the pitch byte start at values of their own, so the end of the test can
    // tell what OK replaced from what it kept.
    model::CurrentFont font{model::MakeFaceName("Liberation Serif"), 10, 5, 0x12, 0};
    FontsSelectDialog dialog(nullptr, font, Faces(), 96);
    dialog.show();
    auto* faces = ControlById<QListWidget>(dialog, "1001");
    auto* sizes = ControlById<QListWidget>(dialog, "2001");
    auto* size = ControlById<QLineEdit>(dialog, "2002");
    size->setFocus();
    // Selects the old "10", so that the typed digits replace it and are not added to it.
    size->selectAll();
    QTest::keyClicks(size, "11");
    // Selecting a face refills the list of sizes. The typed 11 is in neither face's list, so no
    // row may be selected and the box must keep its text.
    faces->item(0)->setSelected(true); // the raster face: 8 and 9
    EXPECT_EQ(testing::ListTexts(*sizes), (QStringList{"8", "9"}));
    EXPECT_EQ(size->text(), "11");
    EXPECT_TRUE(sizes->selectedItems().isEmpty());
    faces->item(1)->setSelected(true);
    EXPECT_EQ(size->text(), "11");
    // Picking a size puts it in the box; typing again keeps the typed one.
    sizes->item(3)->setSelected(true);
    // Row 3 of the fixed sizes 6, 8, 10, 12 is 12.
    EXPECT_EQ(size->text(), "12");
    // The row for 12 was selected last, so a final size of 11 proves that OK reads the box and not
    // the list.
    size->setText("11");
    ControlById<QPushButton>(dialog, "1")->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(model::FaceNameString(font.faceName), "Liberation Sans");
    EXPECT_EQ(font.pointSize, 11);
    // The pitch byte comes from the chosen face: 0x12 of Liberation Serif has become 0x22 of
    // Liberation Sans.
    EXPECT_EQ(font.pitchAndFamily, 0x22);
    EXPECT_EQ(font.styleBits, 5); // the dialog leaves the style alone
}

// One font passes through three dialogs: Cancel leaves it alone, OK without a face changes only
// its size, and a double click on a face closes the dialog as OK does.
TEST(FontsSelectDialog, ADoubleClickOnAFaceIsOkAndCancelChangesNothing) {
    model::CurrentFont font{model::MakeFaceName("Helv"), 10, 0, 0x22, 0};
    {
        FontsSelectDialog dialog(nullptr, font, Faces(), 96);
        EXPECT_TRUE(
            ControlById<QListWidget>(dialog, "1001")->selectedItems().isEmpty()); // no face begins with Helv
        // Text that is no number must not reach the font when the dialog is cancelled, so the size
        // is still 10 afterwards.
        ControlById<QLineEdit>(dialog, "2002")->setText("x");
        ControlById<QPushButton>(dialog, "2")->click();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(font.pointSize, 10);
    }
    {
        // OK with no face chosen keeps the face; a size that is no number is 0.
        FontsSelectDialog dialog(nullptr, font, Faces(), 96);
        ControlById<QLineEdit>(dialog, "2002")->setText("x");
        ControlById<QPushButton>(dialog, "1")->click();
        EXPECT_EQ(model::FaceNameString(font.faceName), "Helv");
        EXPECT_EQ(font.pointSize, 0);
    }
    FontsSelectDialog dialog(nullptr, font, Faces(), 96);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* faces = ControlById<QListWidget>(dialog, "1001");
    // visualItemRect() is in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the list itself.
    const QPoint at = faces->visualItemRect(faces->item(2)).center();
    // A plain click comes before the double click, as with a real mouse, and selects the row that
    // OK then takes.
    QTest::mouseClick(faces->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(faces->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(model::FaceNameString(font.faceName), "Liberation Serif");
}

} // namespace
} // namespace quillet::shell
