// Pixel probes of whole objects painted through PaintObjectList onto a raster surface: what a
// user sees of hatches, dashes, handles, arrowheads, wrapped text, bitmaps, damaged pictures and
// nested symbols, and that hostile geometry paints in bounded time without taking the rest of
// the drawing with it. At 96 pixels per inch without rulers a pixel is 15 units.
#include "platform/MetafileBuilder.h"
#include "platform/Surface.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/QtStyleRealiser.h"
#include "platform/RasterDc.h"
#include "render/Handles.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet::render {
namespace {

using namespace model;
using testing::kGrey;
using testing::paintedExtent;
using testing::picture;
using testing::rgb;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

int Mod8(int v) {
    return ((v % 8) + 8) % 8;
}

class RendererPixelTest : public ::testing::Test {
protected:
    platform::QtStyleRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};
    QImage surface = quillet::testing::greySurface(96, 96);

    void SetUp() override {
        shared.openDocuments.add(*doc);
        doc->rulerShown = 0;
    }
    void TearDown() override {
        FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }

    render::RenderContext Context() const {
        return render::RenderContext{*doc, render::ViewMapping::of(*doc, 96, 96), values};
    }
    // A new object at the head of the list, drawn on top of the others.
    DrawObject& Add(ObjectType type, Rect box = {}) {
        DrawObject& o = *CreateObject(*doc, type);
        VisitGeometry(o, [&](auto& g) {
            if constexpr (requires { g.box; }) {
                g.box = box;
            }
        });
        return o;
    }
    DrawObject& AddFilled(ObjectType type, Rect box, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        DrawObject& o = Add(type, box);
        o.fill = *FindOrAddBrush(*doc, 0, 0, r, g, b);
        return o;
    }
    void Paint(RenderMode mode = RenderMode::Screen) {
        platform::RasterDc dc(surface);
        render::PaintObjectList(Context(), dc, 0, 0, mode, doc->objects, std::nullopt);
    }
    void Restart(int size = 96) {
        FreeDocumentObjects(*doc);
        surface = quillet::testing::greySurface(size, size);
    }
    // Pixels of the given colour inside the device rectangle [left, right) × [top, bottom).
    int Count(std::uint32_t colour, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                n += rgb(surface, x, y) == colour;
            }
        }
        return n;
    }
};

TEST_F(RendererPixelTest, HatchLinesStayFixedToTheDrawingWhenItScrolls) {
    struct Case {
        std::int16_t originX, originY;
    } cases[] = {{0, 0}, {45, 75}, {120, 195}, {-30, 15}};
    for (const Case& c : cases) {
        Restart();
        doc->originX = c.originX;
        doc->originY = c.originY;
        Add(ObjectType::Rectangle, {300, 300, 1200, 1200}).fill = *FindOrAddBrush(*doc, 0, 2, 255, 0, 0);
        Paint();
        // Cross-hatch lines run through logical (0, 0) every 8 pixels, wherever it is on the screen.
        const int ox = -c.originX / 15, oy = -c.originY / 15;
        int wrong = 0;
        for (int y = 21 + oy; y < 80 + oy; ++y) {
            for (int x = 21 + ox; x < 80 + ox; ++x) {
                const bool onLine = Mod8(x - ox) == 0 || Mod8(y - oy) == 0;
                wrong += rgb(surface, x, y) != (onLine ? kRed : kWhite);
            }
        }
        EXPECT_EQ(wrong, 0) << "origin " << c.originX << ", " << c.originY << picture(surface);
    }
}

TEST_F(RendererPixelTest, DashedPensShowGapsOnlyAtOnePixel) {
    struct Case {
        const char* name;
        std::uint16_t dash, width;
        bool gaps;
    } cases[] = {
        {"dash, thinnest pen", 1, 0, true},
        {"dot, one pixel", 2, 15, true},
        {"dash dot, two pixels", 3, 30, false},
        {"dash, four pixels", 1, 60, false},
    };
    for (const Case& c : cases) {
        Restart();
        DrawObject& line = Add(ObjectType::Line);
        line.as<LineGeometry>() = {{150, 600}, {1350, 600}};
        line.pen = *FindOrAddPen(*doc, c.dash, c.width, 0, 0, 0);
        Paint();
        const int black = Count(0, 12, 40, 88, 41);
        const int white = Count(kWhite, 12, 40, 88, 41);
        if (c.gaps) {
            // The gaps show the white background colour: lines draw in opaque mode.
            EXPECT_GT(black, 0) << c.name;
            EXPECT_GT(white, 0) << c.name;
            EXPECT_EQ(black + white, 76) << c.name;
        } else {
            EXPECT_EQ(black, 76) << c.name << picture(surface);
        }
    }
}

// What a move and Undo repaint, the areas the object left and came back to, shows the pixels a
// whole repaint shows there, for every type drawn with a pen and every dash style.
TEST_F(RendererPixelTest, APartialRepaintOfEveryDashedObjectGivesThePixelsOfAWholeOne) {
    const std::vector<Point> zigzag = {{90, 120}, {1290, 240}, {900, 1290}, {450, 600}, {150, 1200}};
    struct Figure {
        const char* name;
        std::function<void(DrawObject&)> shape; // given a new object of the type below
        ObjectType type;
    };
    const Rect box{90, 120, 1320, 1290};
    const auto points = [&](DrawObject& o) {
        o.as<PointListGeometry>() = {{90, 120, 1290, 1290}, PointArray(zigzag)};
    };
    const auto arc = [&](DrawObject& o) { o.as<ArcGeometry>() = {box, {1320, 300}, {90, 1290}}; };
    const std::vector<Figure> figures = {
        {"line",
         [](DrawObject& o) {
             o.as<LineGeometry>() = {{60, 1290}, {1350, 90}};
         },
         ObjectType::Line},
        {"rectangle", [](DrawObject&) {}, ObjectType::Rectangle},
        {"rounded rectangle", [](DrawObject&) {}, ObjectType::RoundedRect},
        {"circle", [](DrawObject&) {}, ObjectType::Circle},
        {"arc", arc, ObjectType::Arc},
        {"pie", arc, ObjectType::Pie},
        {"polygon", points, ObjectType::Polygon},
        {"segment", points, ObjectType::Segment},
        {"bezier", points, ObjectType::Bezier},
        {"open curve", points, ObjectType::OpenCurve},
        {"closed curve", points, ObjectType::ClosedCurve},
    };
    // Device areas: the strips a move of 30 pixels to the right and back leaves to repaint.
    const std::vector<QRegion> areas = {QRegion(0, 0, 36, 96), QRegion(30, 0, 66, 96),
                                        QRegion(0, 0, 96, 40) + QRegion(60, 40, 36, 56)};
    for (const Figure& figure : figures) {
        for (const int dash : {1, 2, 3, 4}) {
            const auto paint = [&](std::optional<QRegion> area) {
                Restart();
                DrawObject& o = Add(figure.type, box);
                figure.shape(o);
                o.pen = *FindOrAddPen(*doc, static_cast<std::uint16_t>(dash), 0, 0, 0, 0);
                o.fill = *FindOrAddBrush(*doc, 0, 0, 255, 0, 0);
                platform::RasterDc dc(surface);
                dc.setClipLimit(std::move(area));
                render::PaintObjectList(Context(), dc, 0, 0, RenderMode::Screen, doc->objects, std::nullopt);
                return surface;
            };
            const QImage whole = paint(std::nullopt);
            for (std::size_t a = 0; a < areas.size(); ++a) {
                const QImage part = paint(areas[a]);
                int wrong = 0;
                for (int y = 0; y < 96; ++y) {
                    for (int x = 0; x < 96; ++x) {
                        const std::uint32_t expected =
                            areas[a].contains(QPoint(x, y)) ? rgb(whole, x, y) : kGrey;
                        wrong += rgb(part, x, y) != expected;
                    }
                }
                EXPECT_EQ(wrong, 0) << figure.name << ", dash " << dash << ", area " << a << picture(whole)
                                    << picture(part);
            }
        }
    }
}

// One Segment of 8,500 points drawn with the widest pen (65,535 units, 4,369 pixels, wider than
// the page): every line of it covers the whole page, and painting it must cost about one page,
// not one page a line.
TEST_F(RendererPixelTest, AWidePenSegmentPaintsInTimeForThePageItCovers) {
    Restart();
    surface = quillet::testing::greySurface(816, 1056);
    DrawObject& o = Add(ObjectType::Segment, {0, 0, 12240, 15840});
    auto& points = o.as<PointListGeometry>().points;
    for (int i = 0; i < 8500; ++i) {
        points.push_back(
            {static_cast<std::int16_t>(i * 97 % 12240), static_cast<std::int16_t>(i * 61 % 15840)});
    }
    o.pen = *FindOrAddPen(*doc, 0, 65535, 0, 0, 0);
    const auto start = std::chrono::steady_clock::now();
    Paint();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Count(0, 0, 0, 816, 1056), 816 * 1056);
    // Tens of milliseconds under the sanitizers; the margin is for a loaded machine.
    EXPECT_LT(seconds, 3.0);
}

TEST_F(RendererPixelTest, SelectionHandlesByModeAndDrawingThemAgainRemovesThem) {
    const Rect box{300, 300, 1200, 1200};
    surface.fill(kWhite);
    AddFilled(ObjectType::Rectangle, box, 0, 0, 255);
    Paint();
    const QImage unselected = surface;
    // 90-unit squares centred on the corners and edge midpoints, inverted without the + 1.
    // Gray handles are filled with the + 1 on right and bottom, one pixel larger.
    const auto inHandle = [](int x, int y, int extra) {
        const int centres[] = {300, 750, 1200};
        for (const int cx : centres) {
            for (const int cy : centres) {
                if ((cx != 750 || cy != 750) && x >= (cx - 45) / 15 && x < (cx + 45) / 15 + extra &&
                    y >= (cy - 45) / 15 && y < (cy + 45) / 15 + extra) {
                    return true;
                }
            }
        }
        return false;
    };
    struct Case {
        RenderMode mode;
        int extra;
        std::function<std::uint32_t(std::uint32_t)> handle; // the pixel on a handle, from the unselected one
    } cases[] = {
        {RenderMode::Screen, 0, [](std::uint32_t p) { return ~p & 0xFFFFFFu; }},
        {RenderMode::ScreenGray, 1, [](std::uint32_t) { return 0x808080u; }},
        {RenderMode::Output, 0, [](std::uint32_t p) { return p; }},
    };
    doc->objects.front().selected = 1;
    for (const Case& c : cases) {
        surface.fill(kWhite);
        Paint(c.mode);
        int wrong = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                const std::uint32_t before = rgb(unselected, x, y);
                wrong += rgb(surface, x, y) != (inHandle(x, y, c.extra) ? c.handle(before) : before);
            }
        }
        EXPECT_EQ(wrong, 0) << "mode " << static_cast<int>(c.mode) << picture(surface);
    }
    // Inverted handles drawn a second time leave the picture as it was without them.
    surface.fill(kWhite);
    Paint(RenderMode::Screen);
    {
        platform::RasterDc dc(surface);
        render::DrawObjectHandles(Context().mapping, dc, box, false);
    }
    EXPECT_EQ(surface, unselected) << picture(surface);
}

TEST_F(RendererPixelTest, ArrowheadIsAFilledTriangleAndTheLineStopsInsideIt) {
    // A red line 10 pixels wide from (20, 60) to (100, 60): endings of 300 units (20 pixels).
    struct Case {
        std::uint16_t ending;
        bool head; // the filled head, wider than the line, stands at the end
    } cases[] = {{8, true}, {0, false}};
    for (const Case& c : cases) {
        Restart(128);
        DrawObject& line = Add(ObjectType::Line);
        line.as<LineGeometry>() = {{300, 900}, {1500, 900}};
        line.pen = *FindOrAddPen(*doc, 0, 150, 255, 0, 0);
        line.lineEndings = c.ending;
        Paint();
        const std::string name = "ending " + std::to_string(c.ending) + picture(surface);
        EXPECT_EQ(rgb(surface, 50, 57), kRed) << name;                  // the line itself
        EXPECT_EQ(rgb(surface, 97, 60), kRed) << name;                  // near the tip
        EXPECT_EQ(rgb(surface, 82, 66), c.head ? kRed : kGrey) << name; // the head's back, beside the line
        // Five pixels before the tip the head is narrower than the line: a line running to the
        // tip would stick out of it there.
        EXPECT_EQ(rgb(surface, 95, 56), c.head ? kGrey : kRed) << name;
        if (c.head) {
            EXPECT_EQ(rgb(surface, 101, 60), kGrey) << name; // nothing beyond the tip
        }
    }
}

TEST_F(RendererPixelTest, WrappedTextLinesOccupySeparateRows) {
    const std::uint16_t font = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
    QImage scratch = quillet::testing::greySurface(4, 4);
    platform::RasterDc measure(scratch);
    measure.selectFont(*values.font(FontHandle(*doc, font)));
    const int lineHeight = measure.textExtent("mom").height;
    // Just wide enough for one word and the space after it.
    const int narrow = measure.textExtent("mom ").width + 2;
    struct Case {
        const char* name;
        const char* text;
        int width, height; // pixels
        int rows;
    } cases[] = {
        {"one word a line", "mom mom mom", narrow, 5 * lineHeight, 3},
        {"CR LF starts a row", "mom\r\nmom", 80, 5 * lineHeight, 2},
        {"a line reaching the bottom edge is left out", "mom\r\nmom", 80, 2 * lineHeight, 1},
    };
    for (const Case& c : cases) {
        Restart();
        DrawObject& text = Add(ObjectType::Text, {150, 150, static_cast<std::int16_t>(150 + 15 * c.width),
                                                  static_cast<std::int16_t>(150 + 15 * c.height)});
        text.as<TextGeometry>().text = c.text;
        text.pen = font;
        Paint();
        // The ink of line k lies within the k-th line-height band below the top, inside the box.
        std::vector<int> inkRows;
        for (int y = 0; y < 96; ++y) {
            if (Count(0, 0, y, 96, y + 1) > 0) {
                inkRows.push_back(y);
            }
        }
        std::vector<bool> rowUsed(static_cast<std::size_t>(c.rows), false);
        for (const int y : inkRows) {
            const int band = (y - 10) / lineHeight;
            ASSERT_GE(y, 10) << c.name;
            ASSERT_LT(band, c.rows) << c.name << picture(surface);
            rowUsed[static_cast<std::size_t>(band)] = true;
        }
        EXPECT_EQ(std::count(rowUsed.begin(), rowUsed.end(), true), c.rows) << c.name << picture(surface);
        EXPECT_EQ(Count(0, 10 + c.width, 0, 96, 96), 0) << c.name << picture(surface);
    }
}

TEST_F(RendererPixelTest, BitmapIsStretchedOverItsWholeBox) {
    Restart(400);
    // 2 × 2 pixels, 24 bits, blue-green-red bytes, rows padded to an even length.
    DrawObject& o = Add(ObjectType::Bitmap, {0, 0, 5760, 5760}); // four inches: 384 pixels
    DeviceBitmap& bitmap = o.as<BitmapGeometry>().bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    bitmap.widthBytes = 6;
    bitmap.bitsPerPixel = 24;
    bitmap.bits = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    Paint();
    const std::uint32_t quadrant[2][2] = {{kRed, 0x00FF00}, {kBlue, kWhite}};
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            const std::uint32_t expected = x < 384 && y < 384 ? quadrant[y / 192][x / 192] : kGrey;
            wrong += rgb(surface, x, y) != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RendererPixelTest, DamagedPicturesDrawNothingAndTheirNeighboursStillDraw) {
    using namespace quillet::testing;
    const auto setUpMapping = [] {
        return MetafileBuilder()
            .add(kSetMapMode, P({8}))
            .add(kSetWindowExt, P({10, 10}))
            .add(kSetViewportOrg, P({-40, -40}))
            .add(kIntersectClipRect, P({1, 1, 0, 0}));
    };
    std::vector<std::uint8_t> cutShort = setUpMapping().add(kRectangle, P({9, 9, 0, 0})).bytes(false);
    cutShort.resize(cutShort.size() - 4);
    struct Case {
        const char* name;
        std::function<void(DrawObject&)> damage; // on a Bitmap or Metafile object
        ObjectType type;
    } cases[] = {
        {"bitmap bits missing",
         [](DrawObject& o) {
             o.as<BitmapGeometry>().bitmap = {0, 16, 16, 2, 1, 1, 0, std::vector<std::uint8_t>(10, 0), {}};
         },
         ObjectType::Bitmap},
        {"bitmap widthBytes odd",
         [](DrawObject& o) {
             o.as<BitmapGeometry>().bitmap = {0, 8, 2, 1, 1, 1, 0, {0, 0}, {}};
         },
         ObjectType::Bitmap},
        {"bitmap without size",
         [](DrawObject& o) {
             o.as<BitmapGeometry>().bitmap = {0, 0, 0, 2, 1, 1, 0, {0, 0}, {}};
         },
         ObjectType::Bitmap},
        {"metafile record cut short",
         [&](DrawObject& o) { o.as<MetafileGeometry>().picture.bits = cutShort; }, ObjectType::Metafile},
        {"metafile record longer than the data",
         [&](DrawObject& o) {
             o.as<MetafileGeometry>().picture.bits =
                 setUpMapping().raw(100, kRectangle, P({9, 9, 0, 0})).bytes();
         },
         ObjectType::Metafile},
        {"metafile header cut short",
         [](DrawObject& o) { o.as<MetafileGeometry>().picture.bits = {1, 0, 9, 0, 0, 3, 12}; },
         ObjectType::Metafile},
    };
    for (const Case& c : cases) {
        Restart();
        AddFilled(ObjectType::Rectangle, {0, 0, 300, 300}, 255, 0, 0); // behind, pixels 0..20
        DrawObject& damaged = Add(c.type, {450, 450, 900, 900});
        if (c.type == ObjectType::Metafile) {
            damaged.as<MetafileGeometry>().picture.mappingMode = 8;
        }
        c.damage(damaged);
        AddFilled(ObjectType::Rectangle, {1050, 1050, 1350, 1350}, 0, 0, 255); // in front, 70..90
        Paint();
        // Outside the two rectangles (outline included) nothing changed.
        const int untouched = Count(kGrey, 0, 0, 96, 96);
        EXPECT_EQ(untouched, 96 * 96 - 21 * 21 - 21 * 21) << c.name << picture(surface);
        EXPECT_EQ(Count(kRed, 1, 1, 20, 20), 19 * 19) << c.name;
        EXPECT_EQ(Count(kBlue, 71, 71, 90, 90), 19 * 19) << c.name;
    }
}

TEST_F(RendererPixelTest, DeeplyNestedSymbolsDrawTheirInnermostChildAtTheSumOfTheCorners) {
    Restart(200);
    // 60 symbols, each with its corner at (30, 15) in its parent: 1800 × 900 units in all.
    auto child = MakeObject(ObjectType::Rectangle);
    child->as<BoxGeometry>().box = {0, 0, 150, 150};
    child->fill = *FindOrAddBrush(*doc, 0, 0, 255, 0, 0);
    ObjectPtr inner = std::move(child);
    for (int depth = 0; depth < 60; ++depth) {
        auto symbol = MakeObject(ObjectType::Symbol);
        symbol->as<SymbolGeometry>().box = {30, 15, 200, 200};
        symbol->as<SymbolGeometry>().children.pushBack(std::move(inner));
        inner = std::move(symbol);
    }
    doc->objects.pushFront(std::move(inner));
    Paint();
    EXPECT_EQ(paintedExtent(surface), (quillet::testing::Extent{120, 60, 131, 71})) << picture(surface);
    EXPECT_EQ(Count(kRed, 121, 61, 130, 70), 81);
}

// Geometry a damaged or hostile file may hold: each paints within the surface in bounded time,
// and the rectangle in front of it still draws where it should.
TEST_F(RendererPixelTest, HostileGeometryPaintsAndLeavesTheRestOfTheDrawingIntact) {
    const ObjectType pointLists[] = {ObjectType::Polygon, ObjectType::Segment, ObjectType::Bezier,
                                     ObjectType::OpenCurve, ObjectType::ClosedCurve};
    const ObjectType boxes[] = {ObjectType::Rectangle, ObjectType::RoundedRect, ObjectType::Circle,
                                ObjectType::Arc,       ObjectType::Pie,         ObjectType::Text,
                                ObjectType::Bitmap,    ObjectType::Metafile,    ObjectType::Symbol};
    const Rect degenerate[] = {{300, 300, 300, 300}, {900, 300, 300, 900}, {-32768, -32768, 32767, 32767}};
    struct Case {
        std::string name;
        std::function<void()> add;
        bool lastSegmentDrawn = false; // a diagonal from (0, 0) to (60, 60) pixels
    };
    std::vector<Case> cases;
    for (const ObjectType type : pointLists) {
        const std::string name = "type " + std::to_string(static_cast<int>(type));
        for (const std::size_t n : {std::size_t{0}, std::size_t{1}}) {
            cases.push_back(
                {name + " with " + std::to_string(n) + " points", [this, type, n] {
                     Add(type, {150, 150, 150, 150}).as<PointListGeometry>().points.assign(n, {150, 150});
                 }});
        }
        // The whole list is walked: only the last point is away from the others.
        cases.push_back({name + " with 16381 points",
                         [this, type] {
                             auto& points = Add(type, {0, 0, 900, 900}).as<PointListGeometry>().points;
                             points.assign(kMaxPointCount, {0, 0});
                             points.back() = {900, 900};
                         },
                         type != ObjectType::Bezier});
    }
    for (const ObjectType type : boxes) {
        for (const Rect& box : degenerate) {
            cases.push_back({"type " + std::to_string(static_cast<int>(type)) + " box " +
                                 std::to_string(box.left) + " " + std::to_string(box.top) + " " +
                                 std::to_string(box.right) + " " + std::to_string(box.bottom),
                             [this, type, box] {
                                 DrawObject& o = Add(type, box);
                                 if (auto* t = o.tryAs<TextGeometry>()) {
                                     t->text = "degenerate";
                                     o.pen = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
                                 } else if (auto* p = o.tryAs<ArcGeometry>()) {
                                     p->start = {box.left, box.top};
                                     p->end = {box.right, box.bottom};
                                 } else if (auto* b = o.tryAs<BitmapGeometry>()) {
                                     b->bitmap = {0, 8, 1, 2, 1, 1, 0, {0xAA, 0}, {}};
                                 } else if (auto* m = o.tryAs<MetafileGeometry>()) {
                                     m->picture.mappingMode = 8;
                                     m->picture.bits = quillet::testing::MetafileBuilder()
                                                           .add(quillet::testing::kRectangle,
                                                                quillet::testing::P({9, 9, 0, 0}))
                                                           .bytes();
                                 }
                                 o.fill = *FindOrAddBrush(*doc, 0, 4, 0, 128, 0);
                             }});
        }
    }
    for (const Rect& box : {Rect{0, 0, 1440, 1440}, Rect{0, 0, 32767, 32767}, Rect{0, 0, 0, 32767}}) {
        cases.push_back({std::to_string(kMaxTextLength) + " characters without a break in " +
                             std::to_string(box.right) + " x " + std::to_string(box.bottom),
                         [this, box] {
                             DrawObject& o = Add(ObjectType::Text, box);
                             o.as<TextGeometry>().text.assign(kMaxTextLength, 'w');
                             o.pen = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
                         }});
    }
    for (const Case& c : cases) {
        Restart();
        c.add();
        AddFilled(ObjectType::Rectangle, {1050, 150, 1350, 450}, 0, 0, 255); // pixels 70..90, 10..30
        Paint();
        EXPECT_EQ(Count(kBlue, 71, 11, 90, 30), 19 * 19) << c.name;
        if (c.lastSegmentDrawn) {
            EXPECT_EQ(rgb(surface, 30, 30), 0u) << c.name << picture(surface);
        }
    }
}

} // namespace
} // namespace quillet::render
