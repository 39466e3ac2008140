// The SVG device context: the elements it writes for figures, hatches, dashes, text, clips and
// images, checked against the pixel rules of the other Dcs and read back where that is the point.
#include "platform/SvgDc.h"
#include "platform/Image.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace quillet::platform {
namespace {

bool Has(const std::string& svg, const std::string& part) {
    return svg.find(part) != std::string::npos;
}

std::size_t Count(const std::string& svg, const std::string& part) {
    std::size_t n = 0;
    for (auto at = svg.find(part); at != std::string::npos; at = svg.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(SvgDc, TheSizeIsInInchesAndTheViewBoxInPixels) {
    SvgDc dc({144, 48});
    const std::string svg = dc.finish();
    EXPECT_TRUE(Has(svg, "width=\"1.5in\" height=\"0.5in\" viewBox=\"0 0 144 48\"")) << svg;
    EXPECT_EQ(dc.finish(), svg);
}

// A box of (2, 3) to (12, 8) has its outline on pixels 2 and 11, 3 and 7: through their centres.
// Without a pen the interior ends a pixel short; an inside-frame pen of 4 stays inside the box.
TEST(SvgDc, OutlinesRunThroughTheOutermostPixelsCentres) {
    SvgDc dc({20, 20});
    dc.selectPen({PenStyle::Solid, 1, kBlack});
    dc.selectBrush(Brush::solid({255, 0, 0}));
    dc.rectangle({2, 3, 12, 8});
    dc.selectPen(Pen::null());
    dc.rectangle({2, 3, 12, 8});
    dc.selectPen({PenStyle::InsideFrame, 4, {0, 0, 255}});
    dc.ellipse({0, 0, 20, 10});
    const std::string svg = dc.finish();
    EXPECT_TRUE(
        Has(svg, "<rect x=\"2.5\" y=\"3.5\" width=\"9\" height=\"4\" fill=\"#ff0000\" fill-rule=\"evenodd\" "
                 "stroke=\"#000000\" stroke-width=\"1\"/>"))
        << svg;
    EXPECT_TRUE(Has(svg,
                    "<rect x=\"2\" y=\"3\" width=\"9\" height=\"4\" fill=\"#ff0000\" fill-rule=\"evenodd\" "
                    "stroke=\"none\"/>"))
        << svg;
    EXPECT_TRUE(Has(svg, "<ellipse cx=\"10\" cy=\"5\" rx=\"8\" ry=\"3\"")) << svg;
    EXPECT_TRUE(Has(svg, "stroke=\"#0000ff\" stroke-width=\"4\"")) << svg;
}

TEST(SvgDc, HatchesArePatternsAndDashesDashArrays) {
    SvgDc dc({40, 40});
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.selectBrush(Brush::hatched(Hatch::Cross, {0, 128, 0}));
    dc.selectPen({PenStyle::Dash, 1, kBlack});
    dc.rectangle({0, 0, 20, 20});
    dc.rectangle({20, 20, 40, 40}); // the same pattern again
    dc.setBackgroundMode(BackgroundMode::Opaque);
    dc.rectangle({0, 20, 20, 40});            // over the background colour: another pattern
    dc.selectPen({PenStyle::Dot, 3, kBlack}); // wider than a pixel: solid
    dc.moveTo({0, 0});
    dc.lineTo({30, 0});
    const std::string svg = dc.finish();
    EXPECT_TRUE(Has(svg, "<pattern id=\"h0\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\""))
        << svg;
    EXPECT_TRUE(Has(svg, "<pattern id=\"h1\"")) << svg;
    EXPECT_FALSE(Has(svg, "<pattern id=\"h2\"")) << svg;
    EXPECT_TRUE(Has(svg, "stroke=\"#008000\"")) << svg;
    EXPECT_TRUE(Has(svg, "<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/>"))
        << "the opaque cell's background";
    EXPECT_EQ(Count(svg, "stroke-dasharray=\"18 6\""), 3u);
    // In opaque mode the gaps show the background colour: a white outline under the dashes.
    EXPECT_EQ(Count(svg, "stroke=\"#ffffff\" stroke-width=\"1\""), 1u) << svg;
    EXPECT_TRUE(Has(svg,
                    "<line x1=\"0.5\" y1=\"0.5\" x2=\"30.5\" y2=\"0.5\" fill=\"none\" stroke=\"#000000\" "
                    "stroke-width=\"3\"/>"))
        << svg;
}

TEST(SvgDc, TextIsTextInTheFacesFamilyAtItsReferencePoint) {
    SvgDc dc({200, 50});
    Font font{"Helv", -20};
    font.weight = 700;
    dc.selectFont(font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour({0, 0, 255});
    dc.textOut({10, 5}, "A & \x80<");
    const TextMetrics m = dc.textMetrics();
    const std::string svg = dc.finish();
    EXPECT_TRUE(Has(svg, "font-family=\"Liberation Sans, sans-serif\" font-size=\"20\" font-weight=\"700\""))
        << svg;
    // Top-aligned text has its baseline at the ascent below the reference point.
    EXPECT_TRUE(Has(svg, "x=\"10\" y=\"" + std::to_string(5 + m.ascent) + "\"")) << svg;
    EXPECT_TRUE(Has(svg, "fill=\"#0000ff\">A &amp; \u20AC&lt;</text>")) << svg;
}

TEST(SvgDc, ClipsBecomeClipPathsUntilRestored) {
    SvgDc dc({40, 40});
    const int level = dc.saveState();
    dc.intersectClipRect({5, 5, 15, 15});
    dc.rectangle({0, 0, 30, 30});
    dc.restoreState(level);
    dc.rectangle({0, 0, 30, 30});
    const std::string svg = dc.finish();
    EXPECT_TRUE(Has(svg, "<clipPath id=\"c0\"><rect x=\"5\" y=\"5\" width=\"10\" height=\"10\"/></clipPath>"))
        << svg;
    EXPECT_EQ(Count(svg, "clip-path="), 1u);
}

TEST(SvgDc, ImagesAreEmbeddedAsPngOfTheSourceRectangle) {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(3, 0, qRgb(255, 0, 0));
    SvgDc dc({40, 40});
    // The right half, mirrored: the red pixel comes first.
    EXPECT_TRUE(dc.stretchBlt({30, 10}, {-20, 10}, Image(picture), {2, 0}, {2, 2}, BlitOp::SrcCopy));
    EXPECT_FALSE(dc.stretchBlt({0, 0}, {4, 2}, Image(picture), {0, 0}, {4, 2}, BlitOp::SrcAnd));
    const std::string svg = dc.finish();
    EXPECT_TRUE(Has(svg, "<image x=\"10\" y=\"10\" width=\"20\" height=\"10\" preserveAspectRatio=\"none\""))
        << svg;
    const std::smatch found = [&] {
        std::smatch m;
        std::regex_search(svg, m, std::regex("base64,([A-Za-z0-9+/=]+)\""));
        return m;
    }();
    ASSERT_EQ(found.size(), 2u);
    const QImage embedded =
        QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(found[1].str())), "PNG");
    ASSERT_EQ(embedded.size(), QSize(2, 2));
    EXPECT_EQ(embedded.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(embedded.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
} // namespace quillet::platform
