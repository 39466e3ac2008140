// Text on the raster Dc: aliased glyphs, background modes, measuring, face substitution and
// sizing by cell height, Windows-1252 bytes.
#include "Surface.h"

#include "model/Windows1252.h"
#include "platform/FontRealiser.h"
#include "platform/MetafileBuilder.h"
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <span>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

Font helv(int height) {
    Font f;
    f.faceName = "Helv";
    f.height = height;
    return f;
}

TEST(RasterDcText, TransparentTextIsAliasedInTheTextColourWhateverTheRasterOperation) {
    QImage image = greySurface(120, 40);
    RasterDc dc(image);
    dc.selectFont(helv(20));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setRasterOp(RasterOp::Not);
    dc.setTextColour({0, 0, 255});
    dc.textOut({4, 4}, "Hamburg");
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(rgb(image, x, y));
        }
    }
    EXPECT_EQ(colours, (std::set<std::uint32_t>{kGrey, 0x0000FF})) << picture(image);
    const Size extent = dc.textExtent("Hamburg");
    const testing::Extent painted = paintedExtent(image);
    EXPECT_GE(painted.left, 4);
    EXPECT_GE(painted.top, 4);
    EXPECT_LE(painted.right, 4 + extent.width);
    EXPECT_LE(painted.bottom, 4 + extent.height);
}

// Text on the Dc is the string drawn whole on its baseline, the first time and every later time
// the same font and string are drawn, with the font's decorations, in every style.
TEST(RasterDcText, TextIsTheStringDrawnWholeOnItsBaselineEveryTime) {
    struct Case {
        const char* name;
        int weight;
        bool italic;
        bool underline;
        bool strikeout;
        const char* text;
    } cases[] = {{"plain", 400, false, false, false, "Hamburg 1979"},
                 {"bold italic", 700, true, false, false, "Wolf & Co."},
                 {"underlined, struck out", 400, false, true, true, "Quarterly figures"},
                 {"Windows-1252 bytes", 400, false, false, false, "\x80 \x95 \xE9t\xE9 \x9F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Font f = helv(-18);
        f.weight = c.weight;
        f.italic = c.italic;
        f.underline = c.underline;
        f.strikeout = c.strikeout;
        QImage expected = greySurface(260, 40);
        {
            QPainter painter(&expected);
            const RealisedFont& realised = realiseFont(f, -18, 0);
            painter.setFont(realised.font);
            painter.setPen(QColor(0, 0, 255));
            painter.drawText(QPoint(7, 6 + realised.ascent),
                             QString::fromStdU16String(model::Windows1252ToUtf16(c.text)));
        }
        for (int drawing = 0; drawing < 2; ++drawing) {
            QImage image = greySurface(260, 40);
            RasterDc dc(image);
            dc.selectFont(f);
            dc.setBackgroundMode(BackgroundMode::Transparent);
            dc.setTextColour({0, 0, 255});
            dc.textOut({7, 6}, c.text);
            dc.textOut({7, 6}, ""); // nothing
            EXPECT_EQ(image, expected) << "drawing " << drawing << "\n" << picture(image);
        }
    }
}

TEST(RasterDcText, OpaqueTextFillsExactlyItsCellWithTheBackgroundColour) {
    QImage image = greySurface(120, 40);
    RasterDc dc(image);
    dc.selectFont(helv(16));
    dc.setBackgroundColour({255, 255, 255});
    dc.textOut({10, 5}, "Wall");
    const Size extent = dc.textExtent("Wall");
    EXPECT_EQ(paintedExtent(image), (testing::Extent{10, 5, 10 + extent.width, 5 + extent.height}))
        << picture(image);
    EXPECT_EQ(extent.height, 16);
}

TEST(RasterDcText, AlignmentMovesTheCellAroundTheReferencePoint) {
    QImage image = greySurface(120, 60);
    RasterDc dc(image);
    dc.selectFont(helv(16));
    const Size extent = dc.textExtent("Mid");
    const int ascent = dc.textMetrics().ascent;
    dc.setTextAlign({TextHAlign::Right, TextVAlign::Baseline, false});
    dc.textOut({100, 40}, "Mid");
    EXPECT_EQ(paintedExtent(image),
              (testing::Extent{100 - extent.width, 40 - ascent, 100, 40 - ascent + extent.height}));
}

TEST(RasterDcText, ExtentsAddUpCharacterByCharacterAndJustificationSpreadsOverSpaces) {
    QImage image = greySurface(8, 8);
    RasterDc dc(image);
    // Whole advances and no kerning: line breaking may measure a line character by character.
    const std::string text = "The quick brown fox jumps over the lazy dog; AVATAR, Wolf.";
    for (const int height : {13, 16, 27}) {
        for (const char* face : {"Helv", "Tms Rmn", "Courier"}) {
            Font f = helv(height);
            f.faceName = face;
            dc.selectFont(f);
            int sum = 0;
            for (const char c : text) {
                sum += dc.textExtent(std::string_view(&c, 1)).width;
            }
            EXPECT_EQ(dc.textExtent(text).width, sum) << face << " " << height;
            // The sum of the characters is what the font engine gives the whole line.
            EXPECT_EQ(sum, realiseFont(f, height, 0)
                               .metrics.horizontalAdvance(
                                   QString::fromStdU16String(model::Windows1252ToUtf16(text))))
                << face;
        }
    }
    dc.selectFont(helv(13));
    const int plain = dc.textExtent("a b c").width;
    dc.setTextJustification(10, 2);
    EXPECT_EQ(dc.textExtent("a b c").width, plain + 10);
    dc.setTextJustification(0, 0);
    EXPECT_EQ(dc.textExtent("a b c").width, plain);
}

// A mapping scaled up without bound (a metafile's viewport extent multiplied up) makes every
// advance as wide as device coordinates go: the characters after the first lie beyond the
// surface and their sum must not wrap round onto it, nor the pen position with it.
TEST(RasterDcText, AdvancesBeyondTheDeviceRangeDoNotWrapRoundOntoTheSurface) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto draw = [](std::string_view text, std::span<const int> advances, TextAlign align) {
        QImage image = greySurface(60, 30);
        RasterDc dc(image);
        dc.setMapMode(MapMode::Anisotropic);
        dc.setWindowExtent({1, 1});
        dc.setViewportExtent({kMax, 1});
        dc.setViewportOrigin({20, 4});
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.setTextAlign(align);
        dc.selectFont(helv(16));
        dc.moveTo({0, 0});
        dc.extTextOut({0, 0}, {}, nullptr, text, advances);
        return std::pair{image, dc.logicalToDevice(dc.currentPosition())};
    };
    const int ones[] = {1, 1, 1, 1, 1};
    const auto [first, unused] = draw("W", std::span(ones).first(1), {});
    ASSERT_NE(paintedExtent(first), testing::Extent{});
    const auto [all, alsoUnused] = draw("WWWWW", ones, {});
    EXPECT_EQ(all, first) << picture(all);
    // Updating the current position moves it right of the start, never round to the left.
    TextAlign updating;
    updating.updateCurrentPosition = true;
    const auto [moved, position] = draw("WWWWW", ones, updating);
    EXPECT_EQ(moved, first) << picture(moved);
    EXPECT_GE(position.x, 20);
}

// The same from a metafile: its viewport extent scaled up until it saturates, then text with its
// own advances. Only the first character reaches the surface.
TEST(RasterDcText, AMetafileScalingItsViewportUpDrawsOnlyTheTextThatReachesTheSurface) {
    using namespace quillet::testing;
    Params font;
    font.words({-16, 0, 0, 0, 400}).b(0).b(0).b(0).b(0).b(0).b(0).b(0).b(0x22).text("Helv");
    const auto play = [&](std::string_view text, std::initializer_list<int> advances) {
        Params record;
        record.words({4, 0, static_cast<int>(text.size()), 0}).text(text).words(advances);
        const auto bytes = MetafileBuilder(1)
                               .add(kSetMapMode, P({8}))
                               .add(kSetWindowExt, P({1, 1}))
                               .add(kSetViewportExt, P({1, 32767}))
                               .add(kScaleViewportExt, P({1, 1, 1, 32767}))
                               .add(kScaleViewportExt, P({1, 1, 1, 32767}))
                               .add(kSetViewportOrg, P({4, 20}))
                               .add(kSetBkMode, P({1}))
                               .add(kCreateFontIndirect, font)
                               .add(kSelectObject, P({0}))
                               .add(kExtTextOut, record)
                               .bytes();
        QImage image = greySurface(60, 30);
        {
            RasterDc dc(image);
            EXPECT_TRUE(PlayMetafile(bytes, dc).ok());
        }
        return image;
    };
    const QImage first = play("W", {1});
    ASSERT_NE(paintedExtent(first), testing::Extent{});
    EXPECT_EQ(play("WWWWW", {1, 1, 1, 1, 1}), first);
}

TEST(RasterDcText, ClassicFacesAreSubstitutedAndSizedByCellHeight) {
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"Helv", "Liberation Sans"}, {"Tms Rmn", "Liberation Serif"}, {"Courier", "Liberation Mono"}};
    for (const Case& c : cases) {
        for (const int cell : {13, 16, 27, 53}) {
            Font f;
            f.faceName = c.face;
            const RealisedFont& r = realiseFont(f, cell, 0);
            EXPECT_EQ(QFontInfo(r.font).family(), c.family) << c.face;
            // The largest pixel size whose ascent + descent still fits the cell.
            EXPECT_LE(r.height(), cell) << c.face << " " << cell;
            QFont larger = r.font;
            larger.setPixelSize(r.font.pixelSize() + 1);
            const QFontMetrics m(larger);
            EXPECT_GT(m.ascent() + m.descent(), cell) << c.face << " " << cell;
        }
    }
    Font f = helv(0);
    f.weight = 700;
    f.italic = true;
    f.underline = true;
    f.strikeout = true;
    const RealisedFont& styled = realiseFont(f, -20, 0);
    EXPECT_EQ(styled.font.pixelSize(), 20); // a character height is the em size
    EXPECT_TRUE(QFontInfo(styled.font).bold());
    EXPECT_TRUE(QFontInfo(styled.font).italic());
    EXPECT_TRUE(styled.font.underline());
    EXPECT_TRUE(styled.font.strikeOut());
    EXPECT_EQ(styled.font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
}

} // namespace
} // namespace quillet::platform
