// Repaints and page pictures painted in bands on several threads against the same drawings painted
// in one piece, the way every repaint was painted before bands: every pixel must be the same,
// whatever the number of bands and threads. The drawings hold every object type, texts of several
// fonts, hatches, dashed and wide pens, line endings, bitmaps stretched across band edges,
// metafile pictures (text, hatches, clipping, stretched pictures, a flood fill) and symbols, with
// objects selected.
#include "platform/MetafileBuilder.h"
#include "support/DrawingFixtures.h"
#include "view/ViewTestSupport.h"

#include "model/ByteReader.h"
#include "model/DrawingFile.h"
#include "model/StyleTables.h"
#include "output/BitmapExport.h"
#include "output/MetafileExport.h"
#include "output/PageImage.h"
#include "output/PagePreview.h"
#include "platform/BandedPaint.h"
#include "platform/MetafilePlayer.h"
#include "platform/PaintThreads.h"
#include "platform/RasterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"
#include "view/PaintSequence.h"

#include <cstdlib>
#include <random>

namespace quillet::testing {
namespace {

using namespace model;

constexpr std::uint16_t kFloodFill = 0x0419;

std::int16_t At(std::minstd_rand& random, int from, int to) {
    return static_cast<std::int16_t>(from + static_cast<int>(random() % static_cast<unsigned>(to - from)));
}

class BandedPaintTest : public ViewTest {
protected:
    std::minstd_rand random{19};
    render::RealiserStyleValues values{realiser};

    void TearDown() override {
        FreeDocumentObjects(*doc);
        ViewTest::TearDown();
    }

    DrawObject& Add(ObjectType type) { return *CreateObject(*doc, type); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(random() % 256); }

    std::uint16_t SomePen() {
        // Solid, the four dash styles, null and inside frame, one to three pixels wide.
        const auto style = static_cast<std::uint16_t>(random() % 7);
        const auto width = static_cast<std::uint16_t>(style >= 1 && style <= 4 ? 0 : 15 * (random() % 4));
        return *FindOrAddPen(*doc, style, width, Byte(), 0, Byte());
    }
    std::uint16_t SomeBrush() {
        if (random() % 8 == 0) {
            return 0;
        }
        return *FindOrAddBrush(*doc, static_cast<std::uint16_t>(random() % 2),
                               static_cast<std::uint16_t>(random() % 7), Byte(), 128, Byte());
    }
    Rect SomeBox(int width, int height) {
        const std::int16_t w = At(random, 30, 2400);
        const std::int16_t h = At(random, 30, 2400);
        const std::int16_t left = At(random, -600, width);
        const std::int16_t top = At(random, -600, height);
        return {left, top, static_cast<std::int16_t>(left + w), static_cast<std::int16_t>(top + h)};
    }

    // A picture that draws text, a hatched and clipped figure, a dashed line and an inverted block;
    // with stretched, also a bitmap that Qt scales; with floodFill, it fills the area around a
    // frame it drew.
    static std::vector<std::uint8_t> Picture(bool stretched, bool floodFill) {
        MetafileBuilder m(6);
        m.add(kSetMapMode, P({8}))
            .add(kSetWindowExt, P({100, 100}))
            .add(kCreateBrushIndirect, Params().w(2).d(ColorRef(200, 0, 0)).w(3))
            .add(kSelectObject, P({0}))
            .add(kCreatePenIndirect, Params().w(1).w(0).w(0).d(ColorRef(0, 0, 160)))
            .add(kSelectObject, P({1}))
            .add(kExcludeClipRect, P({60, 60, 40, 40}))
            .add(kEllipse, P({95, 95, 5, 5}))
            .add(kMoveTo, P({90, 5}))
            .add(kLineTo, P({5, 90}))
            .add(kCreateFontIndirect,
                 Params().w(-14).w(0).w(0).w(0).w(400).b(0).b(0).b(0).b(0).b(0).b(0).b(0).b(0).text("Helv").b(
                     0))
            .add(kSelectObject, P({2}))
            .add(kSetBkMode, P({1}))
            .add(kTextOut, Params().w(7).text("Picture").w(10).w(8));
        if (stretched) {
            Params stretch;
            stretch.d(kSrcCopy).w(5).w(7).w(0).w(0).w(30).w(45).w(55).w(20);
            const Params dib = TrueColourDib(7, 5);
            stretch.bytes.insert(stretch.bytes.end(), dib.bytes.begin(), dib.bytes.end());
            m.add(kDibStretchBlt, stretch);
        }
        m.add(kPatBlt, Params().d(kPatInvert).w(10).w(20).w(70).w(10));
        if (floodFill) {
            // A hollow frame in the pen's colour, then the green fill within it up to that colour.
            m.add(kCreateBrushIndirect, Params().w(1).d(0).w(0))
                .add(kSelectObject, P({3}))
                .add(kRectangle, P({98, 98, 2, 2}))
                .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 200, 0)).w(0))
                .add(kSelectObject, P({4}))
                .add(kFloodFill, Params().d(ColorRef(0, 0, 160)).w(3).w(50));
        }
        return m.bytes();
    }

    void AddPicture(Rect box, bool stretched, bool floodFill) {
        DrawObject& o = Add(ObjectType::Metafile);
        auto& g = o.as<MetafileGeometry>();
        g.box = box;
        g.picture.mappingMode = 8;
        g.picture.xExt = 100;
        g.picture.yExt = 100;
        g.picture.bits = Picture(stretched, floodFill);
    }

    // A one-bit bitmap of width × height pixels in stripes, stretched over box.
    void AddBitmap(Rect box, int width, int height) {
        DrawObject& o = Add(ObjectType::Bitmap);
        auto& g = o.as<BitmapGeometry>();
        g.box = box;
        const int widthBytes = (width + 15) / 16 * 2;
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(widthBytes * height));
        for (std::size_t i = 0; i < bits.size(); ++i) {
            bits[i] = static_cast<std::uint8_t>(0x5A ^ (i * 37));
        }
        g.bitmap = {0,
                    static_cast<std::int16_t>(width),
                    static_cast<std::int16_t>(height),
                    static_cast<std::int16_t>(widthBytes),
                    1,
                    1,
                    0,
                    std::move(bits),
                    {}};
    }

    // count objects of every kind spread over width × height LogicalUnits and a little beyond,
    // with pictures, and a bitmap at its own size on the screen when bitmap is set. Nothing in it
    // keeps a band from standing.
    void AddVaried(int count, int width, int height, bool bitmap = true) {
        const std::uint16_t fonts[] = {*FindOrAddFont(*doc, "Helv", 10, 0, 0, 0),
                                       *FindOrAddFont(*doc, "Tms Rmn", 24, 1, 1, 0),
                                       *FindOrAddFont(*doc, "Courier", 8, 0, 0, 0)};
        const ObjectType types[] = {ObjectType::Line,        ObjectType::Text,      ObjectType::Rectangle,
                                    ObjectType::RoundedRect, ObjectType::Circle,    ObjectType::Arc,
                                    ObjectType::Pie,         ObjectType::Polygon,   ObjectType::Segment,
                                    ObjectType::Bezier,      ObjectType::OpenCurve, ObjectType::ClosedCurve};
        for (int i = 0; i < count; ++i) {
            const ObjectType type = types[static_cast<std::size_t>(i) % std::size(types)];
            DrawObject& o = Add(type);
            const Rect box = SomeBox(width, height);
            o.fill = SomeBrush();
            o.pen = SomePen();
            if (auto* line = o.tryAs<LineGeometry>()) {
                line->p1 = {box.left, box.top};
                line->p2 = {box.right, random() % 2 ? box.bottom : box.top};
                o.lineEndings = static_cast<std::uint16_t>(random() % 9);
            } else if (auto* text = o.tryAs<TextGeometry>()) {
                text->box = box;
                text->text = random() % 2 ? "Bands of rows" : "Two lines\r\nof text that wrap within the box";
                o.pen = fonts[random() % 3];
            } else if (auto* b = o.tryAs<BoxGeometry>()) {
                b->box = box;
            } else if (auto* arc = o.tryAs<ArcGeometry>()) {
                arc->box = box;
                arc->start = {box.left, At(random, box.top, box.bottom)};
                arc->end = {box.right, At(random, box.top, box.bottom)};
            } else if (auto* list = o.tryAs<PointListGeometry>()) {
                for (int k = 0; k < 7; ++k) {
                    list->points.push_back(
                        {At(random, box.left, box.right), At(random, box.top, box.bottom)});
                }
                list->box = box;
            }
            o.selected = static_cast<std::uint16_t>(random() % 2);
        }
        // Pictures, and a bitmap at its own size, across where bands meet.
        if (bitmap) {
            AddBitmap({6000, 3000, 6000 + 40 * 15, 3000 + 90 * 15}, 40, 90);
        }
        AddPicture({300, 4000, 3300, 8000}, false, false);
        AddPicture({7000, 6000, 9000, 7500}, false, false);
    }

    // The real view's repaint of the whole client area after the drawing changed, and the same
    // area painted in one piece straight through the paint sequence. standing: whether the bands
    // stand, or the drawing holds something that has the area painted again in one piece (not
    // checked when not given).
    void ExpectViewRepaintUnchanged(QSize client, std::optional<bool> standing = true) {
        SetClientSize(client.width(), client.height());
        view->invalidateAll();
        view->updateNow();
        const QImage banded = view->surface().copy();

        QImage whole(client, QImage::Format_RGB32);
        whole.fill(Qt::black);
        {
            platform::RasterDc dc(whole);
            dc.setClipLimit(QRegion(whole.rect()));
            dc.patBlt({0, 0, whole.width(), whole.height()}, platform::BlitOp::Whiteness);
            const render::RenderContext context(*doc, view->mapping(), values);
            view::PaintView(context, view->viewGeometry(), dc, {0, 0, whole.width(), whole.height()}, false);
        }
        EXPECT_EQ(Difference(banded, whole), Difference(whole, whole));

        // And any number of bands, on four threads and on one.
        for (const int threadCount : {4, 1}) {
            platform::PaintThreads threads(threadCount);
            for (const int bands : {2, 3, 7, 16}) {
                QImage surface(client, QImage::Format_RGB32);
                surface.fill(Qt::black);
                const render::RenderContext context(*doc, view->mapping(), values);
                const view::ViewGeometry geometry = view->viewGeometry();
                const bool stood = platform::PaintInBands(
                    surface, {96, 96}, QRegion(surface.rect()),
                    [&](platform::RasterDc& dc, const platform::Rect& update) {
                        dc.patBlt({0, 0, surface.width(), surface.height()}, platform::BlitOp::Whiteness);
                        view::PaintView(context, geometry, dc, update, false);
                    },
                    bands, &threads);
                EXPECT_EQ(Difference(surface, whole), Difference(whole, whole))
                    << bands << " bands on " << threadCount << " threads";
                if (standing) {
                    EXPECT_EQ(stood, *standing) << bands << " bands on " << threadCount << " threads";
                }
            }
        }
    }

    void SelectAll() {
        Rect bounds = ObjectListBounds(doc->objects);
        for (DrawObject& o : doc->objects) {
            o.selected = 1;
        }
        doc->selectionBounds = bounds;
        doc->selectionState = SelectionState::Several;
    }
};

TEST_F(BandedPaintTest, VariedDrawingRepaintsAsInOnePiece) {
    doc->rulerShown = 1;
    doc->gridShown = 1;
    AddVaried(700, 13000, 11000);
    ExpectViewRepaintUnchanged({1000, 860});
}

TEST_F(BandedPaintTest, EverythingSelectedRepaintsWithItsHandlesAsInOnePiece) {
    doc->rulerShown = 0;
    AddVaried(500, 13000, 11000);
    SelectAll();
    ExpectViewRepaintUnchanged({960, 900});
}

TEST_F(BandedPaintTest, FloodFilledPictureAcrossBandsRepaintsAsInOnePiece) {
    doc->rulerShown = 0;
    AddVaried(60, 13000, 11000);
    AddPicture({0, 0, 12000, 12000}, false, true); // most of the view: every band edge crosses it
    ExpectViewRepaintUnchanged({900, 880}, false);
}

// Qt scales a true-colour picture from the first row its clip shows, so a band that starts
// inside the picture would take other source rows than the whole repaint.
TEST_F(BandedPaintTest, StretchedTrueColourBitmapAcrossBandsRepaintsAsInOnePiece) {
    doc->rulerShown = 0;
    AddVaried(40, 13000, 11000);
    DrawObject& o = Add(ObjectType::Bitmap);
    auto& g = o.as<BitmapGeometry>();
    g.box = {150, 105, 150 + 300 * 15, 105 + 1000 * 15 / 2}; // 37 × 333 pixels to 300 × 500
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(112 * 333));
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<std::uint8_t>(i * 7 + i / 112);
    }
    g.bitmap = {0, 37, 333, 112, 1, 24, 0, std::move(bits), {}};
    ExpectViewRepaintUnchanged({900, 880}, false);
}

// The same for a one-bit bitmap and a picture's own bitmap, both stretched across band edges.
TEST_F(BandedPaintTest, StretchedBitmapsAcrossBandsRepaintAsInOnePiece) {
    doc->rulerShown = 0;
    AddVaried(40, 13000, 11000);
    AddBitmap({1500, 2000, 4500, 7000}, 33, 19);
    AddPicture({300, 4000, 3300, 12000}, true, false);
    ExpectViewRepaintUnchanged({900, 880}, false);
}

TEST_F(BandedPaintTest, StoredDrawingOfEveryKindRepaintsAsInOnePiece) {
    FreeDocumentObjects(*doc);
    const DrawingFixture fixture = EverythingDrawing();
    ByteReader in(fixture.bytes.data);
    ASSERT_TRUE(ReadDrawing(in, *doc));
    doc->originX = 0;
    doc->originY = 0;
    ExpectViewRepaintUnchanged({900, 800}, std::nullopt); // its bitmaps are stretched
}

// The page picture of the export and the thumbnail, against the page painted in one piece as
// printing paints it.
TEST_F(BandedPaintTest, PagePicturesComeOutAsInOnePiece) {
    AddVaried(900, 12240, 15840, false);
    for (const int ppi : {96, 300}) {
        const QImage banded = output::RenderPageImage(*doc, realiser, ppi);
        ASSERT_FALSE(banded.isNull());

        QImage whole(banded.size(), QImage::Format_RGB32);
        whole.fill(Qt::white);
        doc->outputMode = 1;
        doc->outputPixelsPerInchX = static_cast<std::int16_t>(ppi);
        doc->outputPixelsPerInchY = static_cast<std::int16_t>(ppi);
        CreateOutputFonts(*doc);
        CreateOutputPens(*doc);
        {
            platform::RasterDc dc(whole, {ppi, ppi});
            const render::RenderContext context(*doc, render::ViewMapping::of(*doc, 96, 96), values);
            render::PrintObjectList(context, dc, 0, 0, doc->objects);
        }
        DeleteOutputFonts(doc->shared());
        DeleteOutputPens(doc->shared());
        doc->outputMode = 0;
        EXPECT_EQ(Difference(banded, whole), Difference(whole, whole)) << ppi << " pixels per inch";
    }
}

// A picture starts from a fresh context's objects and modes, not from what the object painted
// before it left (a text leaves the background transparent, which showed the picture's hatch gaps
// through): so a repaint that leaves out that object paints the picture as the whole view does.
TEST_F(BandedPaintTest, APictureLooksTheSameWhateverWasPaintedBeforeIt) {
    doc->rulerShown = 0;
    const auto paintAfter = [&](ObjectType before) {
        FreeDocumentObjects(*doc);
        DrawObject& first = Add(before);
        if (auto* t = first.tryAs<TextGeometry>()) {
            t->box = {6000, 6000, 7000, 6500};
            t->text = "x";
            first.pen = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
        } else {
            first.as<BoxGeometry>().box = {6000, 6000, 7000, 6500};
            first.fill = *FindOrAddBrush(*doc, 0, 2, 0, 0, 255);
        }
        AddPicture({0, 0, 3000, 3000}, false, false);
        QImage surface(QSize(220, 220), QImage::Format_RGB32);
        surface.fill(Qt::gray); // the hatch's gaps show it or the background colour
        platform::RasterDc dc(surface);
        const render::RenderContext context(*doc, render::ViewMapping::of(*doc, 96, 96), values);
        render::PaintObjectList(context, dc, 0, 0, render::RenderMode::Screen, doc->objects, std::nullopt);
        return surface;
    };
    const QImage afterText = paintAfter(ObjectType::Text);
    const QImage afterRectangle = paintAfter(ObjectType::Rectangle);
    EXPECT_EQ(Difference(afterText, afterRectangle), Difference(afterText, afterText));
}

// The print preview's page, against the page painted in one piece as the preview painted it.
TEST_F(BandedPaintTest, PagePreviewComesOutAsInOnePiece) {
    AddVaried(700, 12240, 15840, false);
    const int width = 700, height = 905;
    const QImage banded = output::RenderPagePreview(*doc, realiser, width, height, 12240, 15840);
    ASSERT_FALSE(banded.isNull());
    QImage whole(width, height, QImage::Format_RGB32);
    whole.fill(Qt::white);
    const int ppiX = width * 1440 / 12240, ppiY = height * 1440 / 15840;
    doc->outputPixelsPerInchX = static_cast<std::int16_t>(ppiX);
    doc->outputPixelsPerInchY = static_cast<std::int16_t>(ppiY);
    CreateOutputFonts(*doc);
    CreateOutputPens(*doc);
    doc->outputMode = 1;
    {
        platform::RasterDc dc(whole, {ppiX, ppiY});
        dc.selectPen({});
        dc.selectBrush(platform::Brush::solid(platform::kWhite));
        dc.rectangle({0, 0, width, height});
        const render::RenderContext context(*doc, render::ViewMapping::of(*doc, 96, 96), values);
        render::PrintObjectList(context, dc, 0, 0, doc->objects);
    }
    doc->outputMode = 0;
    DeleteOutputFonts(doc->shared());
    DeleteOutputPens(doc->shared());
    EXPECT_EQ(Difference(banded, whole), Difference(whole, whole));
}

// The bitmap export plays its recorded picture in bands, against playing it in one piece.
TEST_F(BandedPaintTest, BitmapExportComesOutAsInOnePiece) {
    doc->rulerShown = 0;
    AddVaried(600, 12000, 12000, false);
    const output::ExportSource source{*doc, render::ViewMapping::of(*doc, 96, 96), values, true};
    const auto banded = output::ExportBitmapImage(source, 1100, 950);
    ASSERT_TRUE(banded.ok());
    const auto metafile = output::RecordExportMetafile(source);
    ASSERT_TRUE(metafile.ok());
    QImage whole(1100, 950, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        platform::RasterDc dc(whole);
        dc.setMapMode(platform::MapMode::Anisotropic);
        dc.setViewportExtent({1100 - 1, 950 - 1});
        platform::PlayMetafile(metafile.value(), dc);
    }
    EXPECT_EQ(Difference(banded.value(), whole), Difference(whole, whole));
}

TEST(BandSplit, BandsCoverTheRowsOnceWithHeightsWithinOneRow) {
    struct Case {
        const char* name;
        platform::Rect bounds;
        int count;
        std::size_t bands;
    } cases[] = {
        {"even", {0, 0, 100, 800}, 8, 8},
        {"uneven", {5, 17, 900, 1017}, 7, 7},
        {"fewer rows than bands", {0, 10, 50, 13}, 8, 3},
        {"one", {0, 0, 10, 10}, 1, 1},
    };
    for (const Case& c : cases) {
        const std::vector<platform::Rect> bands = platform::SplitIntoBands(c.bounds, c.count);
        ASSERT_EQ(bands.size(), c.bands) << c.name;
        int next = c.bounds.top;
        int least = 1 << 30, most = 0;
        for (const platform::Rect& b : bands) {
            EXPECT_EQ(b.top, next) << c.name;
            EXPECT_EQ(b.left, c.bounds.left) << c.name;
            EXPECT_EQ(b.right, c.bounds.right) << c.name;
            least = std::min(least, b.bottom - b.top);
            most = std::max(most, b.bottom - b.top);
            next = b.bottom;
        }
        EXPECT_EQ(next, c.bounds.bottom) << c.name;
        EXPECT_LE(most - least, 1) << c.name;
        EXPECT_GE(least, 1) << c.name;
    }
}

TEST(BandSplit, SmallAreasAndOneThreadGetOneBand) {
    EXPECT_EQ(platform::BandCount({0, 0, 300, 300}, 8), 1);  // 90,000 pixels
    EXPECT_EQ(platform::BandCount({0, 0, 1000, 900}, 1), 1); // one thread
    EXPECT_EQ(platform::BandCount({0, 0, 1000, 900}, 8), 8); // 18 rows of 48 would allow more
    EXPECT_EQ(platform::BandCount({0, 0, 4000, 100}, 8), 2); // wide and low: bands of 48 rows
    EXPECT_EQ(platform::BandCount({0, 0, 1000, 900}, 4), 4);
}

TEST(PaintThreadCount, TheEnvironmentChoosesWithinTheLimits) {
    const char* saved = std::getenv("QUILLET_PAINT_THREADS");
    const std::string kept = saved ? saved : "";
    struct Case {
        const char* value;
        int expected; // 0: the hardware's, within the limits
    } cases[] = {{"1", 1}, {"3", 3}, {"100", platform::kMaxPaintThreads}, {"0", 0}, {"two", 0}, {"2x", 0}};
    setenv("QUILLET_PAINT_THREADS", "1", 1);
    for (const Case& c : cases) {
        setenv("QUILLET_PAINT_THREADS", c.value, 1);
        const int n = platform::PaintThreads::defaultCount();
        if (c.expected != 0) {
            EXPECT_EQ(n, c.expected) << c.value;
        } else {
            EXPECT_GE(n, 1) << c.value;
            EXPECT_LE(n, platform::kMaxPaintThreads) << c.value;
        }
    }
    if (saved) {
        setenv("QUILLET_PAINT_THREADS", kept.c_str(), 1);
    } else {
        unsetenv("QUILLET_PAINT_THREADS");
    }
}

TEST(PaintThreads, EveryTaskRunsOnceAndRunReturnsAfterAll) {
    for (const int threadCount : {1, 3, 8}) {
        platform::PaintThreads threads(threadCount);
        EXPECT_EQ(threads.threads(), threadCount);
        for (const int count : {1, 2, 5, 40}) {
            std::vector<std::atomic<int>> calls(static_cast<std::size_t>(count));
            threads.run(count, [&](int i) { ++calls[static_cast<std::size_t>(i)]; });
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(calls[static_cast<std::size_t>(i)].load(), 1)
                    << threadCount << " " << count << " " << i;
            }
        }
    }
}

TEST(PaintThreads, ATaskThatStartsARunOfItsOwnFinishesIt) {
    platform::PaintThreads threads(3);
    std::atomic<int> inner = 0;
    threads.run(4, [&](int) { threads.run(5, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 20);
}

} // namespace
} // namespace quillet::testing
