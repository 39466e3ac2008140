/*
 * Checks how a drawing's objects become device calls, by painting a small document into a
 * recording context and comparing the text of the calls it logs. A test adds objects, sets their
 * geometry and styles, paints, then picks calls out of the log by their opening word. Positions go
 * in as document units and come out as pixels, divided by 15 with the fraction dropped. Paint
 * empties the log first, while a direct call to the renderer adds to what is already there. The
 * text layout fixture needs no document and drives the line breaking alone, and the line ending
 * helpers are also called directly, with results in units.
 */
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/QtStyleRealiser.h"
#include "platform/RecordingDc.h"
#include "render/LineEndings.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"
#include "render/TextLayout.h"

#include <gtest/gtest.h>

namespace quillet::render {
namespace {

using namespace model;

// A document drawn at 96 pixels per inch without rulers: 15 units a pixel.
class RendererTest : public ::testing::Test {
protected:
    // Declaration order matters: shared is built from realiser and doc from shared, so destruction
    // in reverse order releases the document while both still exist.
    platform::QtStyleRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};
    platform::RecordingDc dc;

    void SetUp() override {
        shared.openDocuments.add(*doc);
        // Without rulers the drawing starts at pixel 0, which the expected coordinates count on.
        doc->rulerShown = 0;
    }
    // Runs before the members are destroyed, so the document leaves the list of open documents
    // while it is still alive.
    void TearDown() override { shared.openDocuments.remove(*doc); }

    // Builds a new mapping on every call, so a change to the document, such as its origin, must
    // come before the call to have an effect.
    render::RenderContext Context() {
        return render::RenderContext{*doc, render::ViewMapping::of(*doc, 96, 96), values};
    }
    DrawObject& Add(ObjectType type, Rect box = {}) {
        DrawObject& o = *CreateObject(*doc, type);
        VisitGeometry(o, [&](auto& g) {
            // Decided at compile time for each geometry type. One without a box member ignores the
            // argument, and the caller fills in its points afterwards through as<>().
            if constexpr (requires { g.box; }) {
                g.box = box;
            }
        });
        return o;
    }
    // Returns a copy of the log, so the result stays intact when the next paint clears it.
    std::vector<std::string> Paint(RenderMode mode = RenderMode::Screen, std::optional<Rect> filter = {}) {
        dc.clear();
        render::PaintObjectList(Context(), dc, 0, 0, mode, doc->objects, filter);
        return dc.calls();
    }
    std::vector<std::string> Only(const std::string& prefix) const { return dc.callsStartingWith(prefix); }
};

// The right and bottom edges gain one pixel after the division: 1440 / 15 = 96 becomes 97.
// Fractions are dropped first, so the rounded rectangle's 800 / 15 = 53.3 gives 54 and its 1600 /
// 15 = 106.7 gives 107. Its corners, 100 and 200 units, become 6 and 13 with nothing added, and
// the pie's two radial points stay at 96 48 and 48 0.
TEST_F(RendererTest, FiguresIncludeTheirRightAndBottomEdges) {
    Add(ObjectType::Rectangle, {0, 0, 1440, 720});
    Add(ObjectType::Circle, {150, 150, 300, 450});
    Add(ObjectType::RoundedRect, {0, 0, 800, 1600}); // corners of 100 × 200 units
    DrawObject& pie = Add(ObjectType::Pie);
    pie.as<ArcGeometry>() = {{0, 0, 1440, 1440}, {1440, 720}, {720, 0}};
    Paint();
    EXPECT_EQ(Only("Rectangle"), std::vector<std::string>{"Rectangle 0 0 97 49"});
    EXPECT_EQ(Only("Ellipse"), std::vector<std::string>{"Ellipse 10 10 21 31"});
    EXPECT_EQ(Only("RoundRect"), std::vector<std::string>{"RoundRect 0 0 54 107 6 13"});
    EXPECT_EQ(Only("Pie"), std::vector<std::string>{"Pie 0 0 97 97 96 48 48 0"});
}

// A new object goes to the head of the list, so the circle added second has to be painted over the
// rectangle.
TEST_F(RendererTest, TheHeadOfTheListIsDrawnLast) {
    Add(ObjectType::Rectangle, {0, 0, 15, 15});
    Add(ObjectType::Circle, {0, 0, 15, 15});
    Paint();
    const auto& calls = dc.calls();
    const auto rect = std::find(calls.begin(), calls.end(), "Rectangle 0 0 2 2");
    const auto circle = std::find(calls.begin(), calls.end(), "Ellipse 0 0 2 2");
    // Both searches must succeed before the order is compared, since a missing circle would give
    // the end iterator and the comparison would pass.
    ASSERT_NE(rect, calls.end());
    ASSERT_NE(circle, calls.end());
    EXPECT_LT(rect, circle);
}

// Corners add up through nested symbols: the inner rectangle starts at 1440 + 150 = 1590 units
// across, pixel 106, and 2880 + 150 = 3030 down, pixel 202. Its 150 units add 10 pixels and the
// edge one more, giving 117 and 213.
TEST_F(RendererTest, SymbolChildrenAppearAtTheSymbolCorner) {
    DrawObject& symbol = Add(ObjectType::Symbol, {1440, 2880, 2880, 4320});
    auto inner = MakeObject(ObjectType::Symbol);
    inner->as<SymbolGeometry>().box = {150, 150, 600, 600};
    auto child = MakeObject(ObjectType::Rectangle);
    child->as<BoxGeometry>().box = {0, 0, 150, 150};
    // The child is moved into its parent here, so its geometry has to be set before this.
    inner->as<SymbolGeometry>().children.pushBack(std::move(child));
    auto direct = MakeObject(ObjectType::Circle);
    direct->as<BoxGeometry>().box = {0, 0, 150, 150};
    symbol.as<SymbolGeometry>().children.pushBack(std::move(direct));
    symbol.as<SymbolGeometry>().children.pushBack(std::move(inner));
    Paint();
    EXPECT_EQ(Only("Ellipse"), std::vector<std::string>{"Ellipse 96 192 107 203"});
    EXPECT_EQ(Only("Rectangle"), std::vector<std::string>{"Rectangle 106 202 117 213"});
}

// In pixels the shortened line ends at (1440 - 67) / 15 = 91. The back of the head lies at 1350 /
// 15 = 90, and its half width of 39 units becomes 2 on both sides, because the fraction is dropped
// toward zero.
TEST_F(RendererTest, ArrowheadAtTheSecondPointWithTheDefaultPen) {
    DrawObject& line = Add(ObjectType::Line);
    line.as<LineGeometry>() = {{0, 0}, {1440, 0}};
    line.lineEndings = 8;
    Paint();
    // The line stops 3 × 90 / 4 = 67 units short of the tip; the head is 90 long and 2 × 39 wide.
    EXPECT_EQ(Only("LineTo"), std::vector<std::string>{"LineTo 91 0"});
    EXPECT_EQ(Only("Polygon"), std::vector<std::string>{"Polygon 3 96 0 90 -2 90 2"});
}

TEST_F(RendererTest, EndingSizeFollowsWidePens) {
    struct Case {
        std::uint16_t width;
        // Widths up to 45 keep the size of 90, and 60 gives 120. At 45 twice the width just equals
        // the minimum, so this case sits on the boundary.
        int expected;
    } cases[] = {{0, 90}, {40, 90}, {45, 90}, {60, 120}};
    for (const Case& c : cases) {
        EXPECT_EQ(render::EndingSize(c.width), c.expected) << c.width;
    }
}

TEST(LineEndings, ArrowheadsTurnToTheLineDirection) {
    using render::EndPoint;
    // Left to right: angle 0, not rotated at all.
    const auto flat = render::Arrowhead({1440, 0}, {0, 0}, 90);
    EXPECT_EQ(flat[1], (EndPoint{1350, -39}));
    EXPECT_EQ(flat[2], (EndPoint{1350, 39}));
    // Downwards: turned by -90 degrees, the back points above the tip.
    const auto down = render::Arrowhead({0, 1440}, {0, 0}, 90);
    EXPECT_EQ(down[0], (EndPoint{0, 1440}));
    for (const EndPoint p : {down[1], down[2]}) {
        // One unit of tolerance allows for rounding in the rotation.
        EXPECT_NEAR(p.y, 1350, 1);
        EXPECT_NEAR(std::abs(p.x), 39, 1);
    }
    // A negative product means that the two back points lie on opposite sides of the line.
    EXPECT_LT(down[1].x * down[2].x, 0);
    // Pulling a point along a diagonal truncates each axis toward zero.
    EXPECT_EQ(render::PullTowards({0, 0}, {100, 100}, 10), (EndPoint{7, 7}));
}

TEST_F(RendererTest, UnknownEndingCodesDrawThePlainLine) {
    DrawObject& line = Add(ObjectType::Line);
    line.as<LineGeometry>() = {{0, 0}, {1440, 0}};
    // An unknown code must not shorten the line either: it runs to 1440 / 15 = 96, not to 91 as
    // with an arrowhead.
    line.lineEndings = 9;
    Paint();
    EXPECT_EQ(Only("LineTo"), std::vector<std::string>{"LineTo 96 0"});
    EXPECT_TRUE(Only("Polygon").empty());
    EXPECT_TRUE(Only("Ellipse").empty());
}

// Handles reach 3 pixels around their point: 150 units is pixel 10, hence 7 to 13. Screen mode
// inverts them, ScreenGray fills them and Output leaves them out, even though the objects stay
// selected.
TEST_F(RendererTest, HandlesByModeAndType) {
    DrawObject& line = Add(ObjectType::Line);
    line.as<LineGeometry>() = {{150, 150}, {1500, 1500}};
    line.selected = 1;
    Paint(RenderMode::Screen);
    EXPECT_EQ(Only("InvertRect"),
              (std::vector<std::string>{"InvertRect 7 7 13 13", "InvertRect 97 97 103 103"}));
    EXPECT_TRUE(Only("FillRect").empty());

    Add(ObjectType::Rectangle, {0, 0, 1440, 1440}).selected = 1;
    Paint(RenderMode::ScreenGray);
    // Two handles for the line, which is still selected, and eight for the rectangle.
    EXPECT_EQ(Only("FillRect").size(), 2u + 8u);
    EXPECT_TRUE(Only("InvertRect").empty());

    Paint(RenderMode::Output);
    EXPECT_TRUE(Only("FillRect").empty());
    EXPECT_TRUE(Only("InvertRect").empty());
}

// The segment count does not depend on the number of points. With two points 1500 units apart a
// step is 75 units, or 5 pixels. A single point still gives twenty segments, each ending where it
// began.
TEST_F(RendererTest, BezierIsTwentySegments) {
    DrawObject& two = Add(ObjectType::Bezier);
    two.as<PointListGeometry>().points = {{0, 0}, {1500, 0}};
    Paint();
    const auto lines = Only("LineTo");
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), "LineTo 5 0");
    EXPECT_EQ(lines.back(), "LineTo 100 0");

    // Removes the first curve, which would otherwise add its own twenty segments to the count; the
    // reference two must not be used after this.
    FreeDocumentObjects(*doc);
    Add(ObjectType::Bezier).as<PointListGeometry>().points = {{300, 300}};
    Paint();
    const auto still = Only("LineTo");
    ASSERT_EQ(still.size(), 20u);
    EXPECT_EQ(std::count(still.begin(), still.end(), "LineTo 20 20"), 20);
}

// The margin is 360 units: 1000 - 360 = 640 just meets the filter's edge, and touching is enough.
// The rectangle grows only to 4640 and stays out.
TEST_F(RendererTest, PaintFilterAdmitsObjectsWithinTheMargin) {
    Add(ObjectType::Rectangle, {5000, 5000, 5100, 5100});
    Add(ObjectType::Circle, {1000, 1000, 1100, 1100});
    Paint(RenderMode::Screen, Rect{0, 0, 640, 640}); // the circle's grown box touches at 640
    EXPECT_EQ(Only("Ellipse").size(), 1u);
    EXPECT_TRUE(Only("Rectangle").empty());
}

TEST_F(RendererTest, TheEditedTextIsSkipped) {
    DrawObject& text = Add(ObjectType::Text, {0, 0, 1440, 1440});
    text.as<TextGeometry>().text = "Hi";
    // A text object keeps its font in the pen field.
    text.pen = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
    render::RenderContext context = Context();
    context.editedText = &text;
    render::PaintObjectList(context, dc, 0, 0, RenderMode::Screen, doc->objects, std::nullopt);
    EXPECT_TRUE(Only("TextOut").empty());
    // The log needs no clearing here, because the first paint has just been shown to leave no
    // TextOut in it.
    context.editedText = nullptr;
    render::PaintObjectList(context, dc, 0, 0, RenderMode::Screen, doc->objects, std::nullopt);
    EXPECT_EQ(Only("TextOut"), std::vector<std::string>{"TextOut 0 0 \"Hi\""});
}

TEST_F(RendererTest, StylesAreSelectedWithTheBrushAnchoredToTheDrawing) {
    DrawObject& rect = Add(ObjectType::Rectangle, {0, 0, 150, 150});
    rect.fill = *FindOrAddBrush(*doc, 0, 2, 255, 0, 0);
    rect.pen = *FindOrAddPen(*doc, 1, 0, 0, 0, 255);
    // Scrolling the origin by 1440 units moves the brush origin by -96 pixels, so the pattern
    // stays fixed to the drawing and not to the window.
    doc->originX = 1440;
    Paint();
    EXPECT_EQ(Only("SetBrushOrg"), std::vector<std::string>{"SetBrushOrg -96 0"});
    EXPECT_EQ(Only("SetBkMode"), std::vector<std::string>{"SetBkMode Opaque"});
    EXPECT_EQ(Only("SelectPen").size(), 1u);
    render::RenderContext recording = Context();
    // When recording, the brush origin is left alone, although the document is still scrolled.
    recording.recording = true;
    dc.clear();
    render::DrawObjectList(recording, dc, true, 0, 0, doc->objects);
    EXPECT_TRUE(Only("SetBrushOrg").empty());
}

TEST_F(RendererTest, MetafilePicturesPlayInTheirBoxAndAreLeftOutOfCopies) {
    DrawObject& picture = Add(ObjectType::Metafile, {150, 300, 1590, 1740});
    auto& p = picture.as<MetafileGeometry>().picture;
    p.mappingMode = 8;
    // A header and the end record only.
    p.bits = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    Paint();
    // The box is 1440 units square, so the extent is 96 pixels, without the extra pixel that
    // figures get. The clip starts at 0 0 because it is counted from the viewport origin just set
    // at 10 20. One save and one restore keep these settings from reaching later objects.
    EXPECT_EQ(Only("SetViewportExt"), std::vector<std::string>{"SetViewportExt 96 96"});
    EXPECT_EQ(Only("SetViewportOrg"), std::vector<std::string>{"SetViewportOrg 10 20"});
    EXPECT_EQ(Only("IntersectClipRect"), std::vector<std::string>{"IntersectClipRect 0 0 96 96"});
    EXPECT_EQ(Only("SaveDC").size(), 1u);
    EXPECT_EQ(Only("RestoreDC").size(), 1u);
    dc.clear();
    // Passing true here leaves the picture out entirely, so not even a SaveDC is logged.
    render::DrawObjectList(Context(), dc, true, 0, 0, doc->objects);
    EXPECT_TRUE(dc.calls().empty());
}

// Text layout with the recording context's fixed metrics: 10 pixels a character, 16 a line.
class TextLayoutTest : public ::testing::Test {
protected:
    platform::RecordingDc dc;
    // Takes the box in pixels and turns it into units, 15 to a pixel.
    std::vector<std::string> Lay(std::string_view text, int widthPixels, int heightPixels) {
        dc.setCharWidth(10);
        dc.clear();
        render::ViewMapping m;
        render::DrawWrappedText(m, dc, dc, text,
                                {0, 0, model::Word(widthPixels * 15), model::Word(heightPixels * 15)});
        return dc.callsStartingWith("TextOut");
    }
};

TEST_F(TextLayoutTest, BreaksAsTheLayoutRulesSay) {
    // At 10 pixels a character, "aaa bbb " takes 80 of the 86 pixels and one more letter would
    // need 90, so the break falls after the space. A line is drawn only if it ends above the
    // bottom edge: a second line ends at 32, which fits a height of 40 but not one of 32, and a
    // height of 16 holds none. A box narrower than one character still takes one per line, so the
    // layout moves forward.
    struct Case {
        const char* name;
        const char* text;
        int width, height;
        std::vector<std::string> lines;
    } cases[] = {
        {"break after the space that fits",
         "aaa bbb ccc",
         86,
         40,
         {"TextOut 0 0 \"aaa bbb \"", "TextOut 0 16 \"ccc\""}},
        {"second line reaching the bottom", "aaa bbb ccc", 86, 32, {"TextOut 0 0 \"aaa bbb \""}},
        {"word wider than the box",
         "abcdefghij",
         36,
         100,
         {"TextOut 0 0 \"abc\"", "TextOut 0 16 \"def\"", "TextOut 0 32 \"ghi\"", "TextOut 0 48 \"j\""}},
        {"CR LF ends a line", "ab\r\ncd", 200, 100, {"TextOut 0 0 \"ab\"", "TextOut 0 16 \"cd\""}},
        {"empty lines are kept",
         "a\r\n\r\nb",
         200,
         100,
         {"TextOut 0 0 \"a\"", "TextOut 0 16 \"\"", "TextOut 0 32 \"b\""}},
        {"a box too short for one line", "abc", 200, 16, {}},
        {"a character wider than the box", "ab", 1, 100, {"TextOut 0 0 \"a\"", "TextOut 0 16 \"b\""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lay(c.text, c.width, c.height), c.lines) << c.name;
    }
}

TEST_F(RendererTest, ABitmapIsDecodedOnceUntilItsBitsAreReplaced) {
    DrawObject& o = Add(ObjectType::Bitmap, {0, 0, 1440, 1440});
    DeviceBitmap& b = o.as<BitmapGeometry>().bitmap;
    b.width = 16;
    b.height = 2;
    b.widthBytes = 2;
    // The array holds widthBytes × height bytes, here 2 × 2 = 4. The second bitmap needs one byte
    // for its 8 pixels but keeps rows of 2, so 4 rows take 8 bytes.
    b.bits.assign(4, 0xF0);
    EXPECT_EQ(Paint(), Paint());
    const void* decoded = b.decodedCache.get();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(b.decodedCache.get(), decoded); // the second paint used the same picture
    b.width = 8;
    b.height = 4;
    b.widthBytes = 2;
    b.bits = std::vector<std::uint8_t>(8, 0x0F);
    Paint();
    EXPECT_NE(b.decodedCache.get(), decoded);
    ASSERT_EQ(Only("StretchBlt").size(), 1u);
    // The logged image size shows that the paint used the new dimensions and not the earlier 16 by
    // 2 picture.
    EXPECT_NE(Only("StretchBlt").front().find("image 8x4"), std::string::npos) << Only("StretchBlt").front();
}

} // namespace
} // namespace quillet::render
