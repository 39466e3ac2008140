// The style dialogs' samples: the line-ending figures at their coordinates, and the fill swatches
// and line samples against what they must show and against the renderer painting an object of the
// same style. At 96 pixels per inch a pixel is 15 units.
#include "edit/StyleSamples.h"

#include "platform/Surface.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/QtStyleRealiser.h"
#include "platform/RasterDc.h"
#include "platform/RecordingDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::edit {
namespace {

using namespace model;
using testing::picture;
using testing::rgb;

// Checks the small pictures drawn in the style dialogs in two ways. Line-ending samples are drawn
// into a recording device context and compared call by call, then into an image to tell hollow
// figures from filled ones. Fill swatches and line samples are drawn over white and compared pixel
// by pixel with a document object of the same style painted by the renderer, so a change to either
// side alone shows up as a difference.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr platform::Rgb kRedRgb{255, 0, 0};

// Only the figures: the calls that draw.
std::vector<std::string> Figures(const platform::RecordingDc& dc) {
    // Calls are kept in the order they were made. No verb in the list is the beginning of another,
    // so a call is added at most once.
    std::vector<std::string> out;
    for (const std::string& call : dc.calls()) {
        for (const char* verb : {"MoveTo", "LineTo", "Rectangle", "Ellipse", "Polygon"}) {
            if (call.rfind(verb, 0) == 0) {
                out.push_back(call);
            }
        }
    }
    return out;
}

TEST(EndingSample, DrawsTheFiguresOfEachCodeOneSixteenthInchWide) {
    // 60 x 20 at 96 pixels per inch: d = 6, t = 7, the base line at 10 from 3 to 57.
    const std::string base[] = {"MoveTo 3 10", "LineTo 57 10"};
    // Codes 1 and 2, 3 and 4, and 5 and 6 draw the same outlines and differ only in their filling,
    // which the recorded coordinates do not show; the next test looks at the pixels. Code 7 puts
    // an arrow at both ends, code 8 only at the right one.
    const struct Case {
        int code;
        std::vector<std::string> figures;
    } cases[] = {
        {0, {}},
        {1, {"Rectangle 0 7 6 13", "Rectangle 54 7 60 13"}},
        {2, {"Rectangle 0 7 6 13", "Rectangle 54 7 60 13"}},
        {3, {"Ellipse 0 7 6 13", "Ellipse 54 7 60 13"}},
        {4, {"Ellipse 0 7 6 13", "Ellipse 54 7 60 13"}},
        {5, {"Polygon 3 0 13 3 7 6 13", "Polygon 3 54 13 57 7 60 13"}},
        {6, {"Polygon 3 0 13 3 7 6 13", "Polygon 3 54 13 57 7 60 13"}},
        {7, {"Polygon 3 60 10 54 7 54 13", "Polygon 3 0 10 6 7 6 13"}},
        {8, {"Polygon 3 60 10 54 7 54 13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        platform::RecordingDc dc;
        DrawEndingSample(dc, {60, 20}, c.code, 96);
        // The base line is expected first, so the figures are painted over its ends.
        std::vector<std::string> expected(std::begin(base), std::end(base));
        expected.insert(expected.end(), c.figures.begin(), c.figures.end());
        EXPECT_EQ(Figures(dc), expected);
    }
    // At 192 pixels per inch d = 12 and d / 8 = 1.
    platform::RecordingDc dc;
    // The line runs from d / 2 = 6 to 100 - 6 = 94 at half the height, 15. The arrow reaches d / 2
    // - d / 8 = 6 - 1 = 5 to each side of it, hence 10 and 20. At 96 pixels per inch d / 8 is 0
    // and the reach is 3, giving the 7 and 13 above.
    DrawEndingSample(dc, {100, 30}, 8, 192);
    EXPECT_EQ(Figures(dc),
              (std::vector<std::string>{"MoveTo 6 15", "LineTo 94 15", "Polygon 3 100 15 88 10 88 20"}));
}

TEST(EndingSample, FilledFiguresAreBlackAndHollowOnesWhiteInside) {
    for (const auto& [code, inside] :
         {std::pair{1, kWhite}, std::pair{2, 0u}, std::pair{5, kWhite}, std::pair{6, 0u}}) {
        // Grey is neither of the two colours the sample uses, so an untouched pixel can be told
        // from a white or a black one.
        QImage image = testing::greySurface(60, 20);
        {
            platform::RasterDc dc(image);
            DrawEndingSample(dc, {60, 20}, code, 96);
        }
        // Pixel (0, 7) is the corner of the rectangle of codes 1 and 2, but lies outside the
        // triangle of codes 5 and 6, where the background must remain.
        EXPECT_EQ(rgb(image, 0, 7), code <= 2 ? 0u : testing::kGrey) << code << picture(image);
        // One row below the base line at 10, so the pixel shows the inside of the figure and not
        // the line; it lies within both the rectangle and the triangle.
        EXPECT_EQ(rgb(image, 3, 11), inside) << code << picture(image);
        EXPECT_EQ(rgb(image, 30, 10), 0u) << code;
    }
}

class SampleAgainstRenderer : public ::testing::Test {
protected:
    // The samples are compared with painted pixels, so this fixture uses the Qt realiser where the
    // command tests make do with a null one.
    platform::QtStyleRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};

    void SetUp() override {
        shared.openDocuments.add(*doc);
        // The comparisons need unit (0, 0) of the document at pixel (0, 0) of the surface, so the
        // ruler is turned off.
        doc->rulerShown = 0;
    }
    void TearDown() override {
        FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }
    // Paints the document's objects at 96 pixels per inch over grey; what no object covers stays
    // grey.
    QImage Rendered(int width, int height) {
        QImage surface = testing::greySurface(width, height);
        platform::RasterDc dc(surface);
        render::PaintObjectList(render::RenderContext{*doc, render::ViewMapping::of(*doc, 96, 96), values},
                                dc, 0, 0, render::RenderMode::Screen, doc->objects, std::nullopt);
        return surface;
    }
    // Runs a drawing function on a white image of the given size; the inner scope ends the device
    // context before the image is returned.
    template <class F> static QImage Sample(int width, int height, F draw) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            platform::RasterDc dc(image);
            draw(dc, platform::Size{width, height});
        }
        return image;
    }
};

TEST_F(SampleAgainstRenderer, FillSwatchesShowTheHatchOfAFilledRectangleOverWhite) {
    for (std::uint16_t hatch = 0; hatch <= 6; ++hatch) {
        SCOPED_TRACE(hatch);
        FreeDocumentObjects(*doc);
        DrawObject& box = *CreateObject(*doc, ObjectType::Rectangle);
        // At 15 units a pixel the border falls on columns 0 and 47 and rows 0 and 23, the edge
        // pixels of the 48 x 24 swatch, so the insides of both pictures coincide.
        box.as<BoxGeometry>().box = {0, 0, 47 * 15, 23 * 15};
        box.fill = *FindOrAddBrush(*doc, 0, hatch, 255, 0, 0);
        const QImage rendered = Rendered(48, 24);
        const QImage swatch = Sample(
            48, 24, [&](platform::Dc& dc, platform::Size item) { DrawFillSwatch(dc, item, hatch, kRedRgb); });
        EXPECT_EQ(rgb(swatch, 0, 0), 0u);
        EXPECT_EQ(rgb(swatch, 47, 23), 0u);
        int red = 0;
        // The frame is left out, since only the hatch is compared. Equal pixels also mean that the
        // pattern starts at the same place in both pictures.
        for (int y = 1; y < 23; ++y) {
            for (int x = 1; x < 47; ++x) {
                ASSERT_EQ(rgb(swatch, x, y), rgb(rendered, x, y))
                    << x << "," << y << picture(swatch) << picture(rendered);
                // Only the two pure colours may occur, so a blended edge pixel fails here.
                ASSERT_TRUE(rgb(swatch, x, y) == kRed || rgb(swatch, x, y) == kWhite) << picture(swatch);
                red += rgb(swatch, x, y) == kRed ? 1 : 0;
            }
        }
        const int all = 22 * 46;
        if (hatch == 0) {
            EXPECT_EQ(red, all);
        } else {
            EXPECT_GT(red, 0);
            // Hatch 0 is solid and fills 22 x 46 = 1012 pixels; the others must leave more than
            // half of them white.
            EXPECT_LT(red, all / 2);
        }
    }
}

TEST_F(SampleAgainstRenderer, HorizontalAndVerticalHatchesAreWholeLinesEightPixelsApart) {
    for (const std::uint16_t hatch : {std::uint16_t{5}, std::uint16_t{6}}) {
        const QImage s = Sample(
            48, 24, [&](platform::Dc& dc, platform::Size item) { DrawFillSwatch(dc, item, hatch, kRedRgb); });
        std::vector<int> lines;
        // For hatch 5, i runs over rows and j along them; for hatch 6 the roles change. Both stay
        // inside the frame, leaving 22 rows of 46 pixels.
        for (int i = 1; i < (hatch == 5 ? 23 : 47); ++i) {
            int red = 0;
            const int across = hatch == 5 ? 46 : 22;
            for (int j = 1; j <= across; ++j) {
                red += rgb(s, hatch == 5 ? j : i, hatch == 5 ? i : j) == kRed ? 1 : 0;
            }
            ASSERT_TRUE(red == 0 || red == across) << picture(s);
            if (red != 0) {
                lines.push_back(i);
            }
        }
        ASSERT_GE(lines.size(), 2u) << picture(s);
        for (std::size_t k = 1; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k] - lines[k - 1], 8) << picture(s);
        }
    }
}

// 20 units are 1 pixel (20 × 96 / 1440 = 1.33) with the dashes kept; 30 are 2 pixels, solid.
TEST_F(SampleAgainstRenderer, LineSamplesAreTheRenderersLinesOfTheSameWidthAndDash) {
    for (const std::uint16_t width : {std::uint16_t{20}, std::uint16_t{30}}) {
        for (std::uint16_t dash = 0; dash <= 4; ++dash) {
            SCOPED_TRACE(std::to_string(width) + " " + std::to_string(dash));
            const QImage s = Sample(60, 11, [&](platform::Dc& dc, platform::Size item) {
                DrawDashSample(dc, item, dash, width, kRedRgb, 96);
            });
            std::vector<int> redRows;
            for (int y = 0; y < 11; ++y) {
                int red = 0;
                for (int x = 0; x < 60; ++x) {
                    red += rgb(s, x, y) == kRed ? 1 : 0;
                }
                if (red > 0) {
                    redRows.push_back(y);
                    const bool solid = width == 30 || dash == 0;
                    // A solid line colours the full 60 columns, and a dashed one must leave gaps.
                    EXPECT_EQ(red == 60, solid) << red << picture(s);
                }
            }
            ASSERT_EQ(redRows.size(), width == 30 ? 2u : 1u) << picture(s);
            // Row 5 is the middle of 11. A line two pixels thick may cover rows 4 and 5 or rows 5
            // and 6.
            EXPECT_TRUE(redRows.front() == 5 || redRows.back() == 5) << picture(s);

            FreeDocumentObjects(*doc);
            DrawObject& line = *CreateObject(*doc, ObjectType::Line);
            // The line lies on pixel row 5 and ends at column 60, one past the surface, so its end
            // cannot leave the last column uncovered.
            line.as<LineGeometry>() = {{0, 5 * 15}, {60 * 15, 5 * 15}};
            line.pen = *FindOrAddPen(*doc, dash, width, 255, 0, 0);
            const QImage r = Rendered(60, 11);
            for (int x = 0; x < 60; ++x) {
                for (const int y : redRows) {
                    // The renderer painted over grey and the sample over white, so grey counts as
                    // white and the gaps between dashes compare equal.
                    ASSERT_EQ(rgb(s, x, y), rgb(r, x, y) == testing::kGrey ? kWhite : rgb(r, x, y))
                        << x << "," << y << picture(s) << picture(r);
                }
            }
        }
    }
}

} // namespace
} // namespace quillet::edit
