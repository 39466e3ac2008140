// The metafile recorder: drawings recorded and played back give the pixels of drawing them
// straight onto a raster surface, the bytes frame as a standard metafile, an independent reader
// converts them, and recordings the format cannot hold are refused.
#include "platform/Surface.h"
#include "support/DrawingFixtures.h"

#include "model/ByteReader.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "platform/Image.h"
#include "platform/MetafileDc.h"
#include "platform/MetafilePlayer.h"
#include "platform/MetafileRecords.h"
#include "platform/QtStyleRealiser.h"
#include "platform/RasterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <map>

namespace quillet::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::greySurface;

// Direct and Played both use this size, which lets Difference walk the two images with one pair of
// bounds.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The number of pixels that differ, and the first of them for the message.
std::string Difference(const QImage& a, const QImage& b) {
    // The bounds come from the first image, so the second must be at least as large.
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (testing::rgb(a, x, y) != testing::rgb(b, x, y)) {
                if (count++ == 0) {
                    first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    // Equal images give an empty string, so a test compares with "" and a failure prints the count
    // and the first place.
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

// Guards the comparisons: two blank surfaces would agree as well, so tests first require a minimum
// of painted pixels. A pixel painted in the background grey itself is not counted.
int PaintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += testing::rgb(image, x, y) != testing::kGrey ? 1 : 0;
        }
    }
    return count;
}

// Plays onto a fresh grey surface and expects no stop and no skipped record, since a skipped one
// could go unnoticed when its effect is hidden. The inner block destroys the RasterDc before the
// surface is returned.
QImage Played(const Bytes& bytes) {
    QImage surface = greySurface(kWidth, kHeight);
    {
        RasterDc dc(surface);
        const PlayResult result = PlayMetafile(bytes, dc);
        EXPECT_TRUE(result.ok()) << result.stop->toString();
        EXPECT_EQ(result.recordsSkipped, 0u);
    }
    return surface;
}

// Runs the drawing on a recorder and takes its bytes. A refused recording fails the test but still
// returns, with empty bytes, on which WalkRecords throws at its first read.
Bytes Recorded(const std::function<void(Dc&)>& draw) {
    MetafileDc dc;
    draw(dc);
    auto bytes = dc.finish();
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? bytes.take() : Bytes{};
}

// Gives the reference picture. It uses the same surface and the same kind of context as Played,
// which leaves the recording and its playback as the difference between the two.
QImage Direct(const std::function<void(Dc&)>& draw) {
    QImage surface = greySurface(kWidth, kHeight);
    {
        RasterDc dc(surface);
        draw(dc);
    }
    return surface;
}

// The records of a metafile as (function, words), walked from the header independently of the
// player.
struct Walk {
    // Sizes here count 16-bit words, as the header states them, while end is a byte offset.
    std::uint32_t sizeWords = 0;
    std::uint16_t objects = 0;
    std::uint32_t largest = 0;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> records;
    // Where the walk stopped. It equals the size of the bytes when the records fill them exactly,
    // and lies beyond it when the last record claims more than there is.
    std::size_t end = 0;
};

// Reads little-endian values through at(), so bytes shorter than the 18-byte header throw instead
// of being read past their end.
Walk WalkRecords(const Bytes& b) {
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(b.at(at) | b.at(at + 1) << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    Walk w;
    EXPECT_EQ(u16(0), 1u);
    EXPECT_EQ(u16(2), 9u);
    EXPECT_EQ(u16(4), 0x0300u);
    w.sizeWords = u32(6);
    w.objects = static_cast<std::uint16_t>(u16(10));
    w.largest = u32(12);
    // The header's 9 words take 18 bytes, and the first record follows them.
    std::size_t at = 18;
    while (at + 6 <= b.size()) {
        const std::uint32_t words = u32(at);
        w.records.emplace_back(static_cast<std::uint16_t>(u16(at + 4)), words);
        // A record's size includes its own head of 3 words. A smaller size is kept in the list but
        // ends the walk, because a size of 0 would never move it forward.
        if (words < 3) {
            break;
        }
        at += std::size_t{words} * 2;
    }
    w.end = at;
    return w;
}

class MetafileDcDrawingTest : public ::testing::Test {
protected:
    // The order of these members matters: the styles, the document and the values are built from
    // the realiser, directly or through shared, and are destroyed before it.
    QtStyleRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> doc = model::NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};

    void SetUp() override {
        shared.openDocuments.add(*doc);
        const auto fixture = quillet::testing::EverythingDrawing();
        model::ByteReader in(fixture.bytes.data);
        // A failed read ends SetUp, and the test body is then not run, but TearDown still frees
        // what was read.
        const auto status = model::ReadDrawing(in, *doc);
        ASSERT_TRUE(status) << status.error().toString();
        // Replaces the scroll position read from the fixture, so the picture does not depend on
        // it.
        doc->originX = 0;
        doc->originY = 0;
    }
    // The objects are freed while the document is still registered, the reverse of SetUp.
    void TearDown() override {
        model::FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }
    // Both the direct and the recorded picture come from this one call, so they share the mapping
    // at 96 pixels per inch and the recording setting. Output mode leaves out selection handles.
    void Render(Dc& dc) const {
        render::RenderContext context(*doc, render::ViewMapping::of(*doc, 96, 96), values);
        context.recording = true; // the brush origin has no record; both leave it alone
        render::PaintObjectList(context, dc, 0, 0, render::RenderMode::Output, doc->objects, std::nullopt);
    }
};

TEST_F(MetafileDcDrawingTest, EveryObjectTypePlaysBackToTheDirectPixels) {
    const QImage direct = Direct([&](Dc& dc) { Render(dc); });
    const Bytes bytes = Recorded([&](Dc& dc) { Render(dc); });
    ASSERT_GT(PaintedPixels(direct), 5000) << "the drawing shows too little to compare";
    const QImage played = Played(bytes);
    EXPECT_EQ(Difference(direct, played), "");

    // Every kind of record the renderer needs was written.
    const Walk walk = WalkRecords(bytes);
    // Looking up a kind that was never written inserts it with a count of 0, so the check below
    // fails with its message.
    std::map<MetaRecord, int> seen;
    for (const auto& [function, words] : walk.records) {
        ++seen[static_cast<MetaRecord>(function)];
    }
    for (const MetaRecord kind :
         {MetaRecord::CreatePenIndirect, MetaRecord::CreateBrushIndirect, MetaRecord::CreateFontIndirect,
          MetaRecord::DeleteObject, MetaRecord::Rectangle, MetaRecord::Ellipse, MetaRecord::Polygon,
          MetaRecord::DibStretchBlt}) {
        EXPECT_GT(seen[kind], 0) << "no record 0x" << std::hex << static_cast<int>(kind);
    }
}

// The metafile read by a reader of its own, run as a black box: it must convert the bytes and
// show the shapes.
TEST_F(MetafileDcDrawingTest, AnIndependentReaderConvertsTheRecording) {
    const QString converter = QStandardPaths::findExecutable("wmf2svg");
    // Without the converter the test is skipped, not failed, so the suite can run on a machine
    // that lacks it.
    if (converter.isEmpty()) {
        GTEST_SKIP() << "wmf2svg (Debian package libwmf-bin) is not installed; scripts/setup.sh installs it";
    }
    const Bytes bytes = Recorded([&](Dc& dc) { Render(dc); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string in = dir.filePath("picture.wmf").toStdString();
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before the converter opens it.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    QProcess process;
    process.start(converter, {"-o", dir.filePath("picture.svg"), QString::fromStdString(in)});
    // Also false when the converter could not be started. The limit of 30 seconds keeps one that
    // hangs from blocking the suite.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile svgFile(dir.filePath("picture.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(svgFile.readAll());

    // The figures the recording holds, counted from its records.
    int figures = 0;
    int texts = 0;
    int images = 0;
    for (const auto& [function, words] : WalkRecords(bytes).records) {
        switch (static_cast<MetaRecord>(function)) {
        case MetaRecord::Rectangle:
        case MetaRecord::RoundRect:
        case MetaRecord::Ellipse:
        case MetaRecord::Polygon:
        case MetaRecord::Polyline:
        case MetaRecord::PolyPolygon:
        case MetaRecord::Pie:
        case MetaRecord::Chord:
        case MetaRecord::Arc:
            ++figures;
            break;
        case MetaRecord::TextOut:
        case MetaRecord::ExtTextOut:
            ++texts;
            break;
        case MetaRecord::DibStretchBlt:
            ++images;
            break;
        default:
            break;
        }
    }
    // Without a minimum here, a recording with no figures would pass the comparison below as 0
    // against 0.
    ASSERT_GT(figures, 10);
    // Which element a record becomes is the converter's choice, so all shape elements are added
    // together and compared as a lower bound.
    const int shapes = static_cast<int>(svg.count("<rect") + svg.count("<ellipse") + svg.count("<polygon") +
                                        svg.count("<polyline") + svg.count("<path") + svg.count("<line"));
    EXPECT_GE(shapes, figures) << svg.left(2000).toStdString();
    ASSERT_GT(texts, 0);
    EXPECT_GE(static_cast<int>(svg.count("<text")), texts);
    // No minimum is asked of the images here, as the test above already requires a bitmap record
    // from the same drawing.
    EXPECT_GE(static_cast<int>(svg.count("<image")), images);
}

// The verbs the renderer seldom makes, each under a mapping that scales: a solid and a hatched
// fill of their own, saved states that keep their objects, clipped and spaced text, mirrored
// bitmaps, rounded and cut figures, several polygons and inverting blocks.
TEST(MetafileDcTest, EveryVerbPlaysBackToTheDirectPixels) {
    // Each pixel gets a colour of its own, so a mirrored, shifted or cropped copy cannot look like
    // the right one.
    QImage bitmap(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            bitmap.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
        }
    }
    const auto draw = [&](Dc& dc) {
        dc.setMapMode(MapMode::Anisotropic);
        // The scales differ, 0.6 across and 0.45 down, so mixing up the axes would show. Logical
        // (0, 50) lands at (10 + 100 × 0.6, 5 + 100 × 0.45) = (70, 50).
        dc.setWindowOrigin({-100, -50});
        dc.setWindowExtent({1000, 1000});
        dc.setViewportOrigin({10, 5});
        dc.setViewportExtent({600, 450});
        dc.selectPen({PenStyle::Dash, 0, {200, 0, 0}});
        dc.selectBrush(Brush::hatched(Hatch::DiagonalCross, {0, 0, 255}));
        dc.rectangle({0, 0, 200, 150});
        // The dashed pen and the hatched brush are replaced while the saved state still holds
        // them. A recorder that deleted them at that point would leave the chord after
        // restoreState without them.
        const int level = dc.saveState();
        dc.selectPen({PenStyle::InsideFrame, 9, {0, 120, 0}});
        dc.selectBrush(Brush::solid({250, 200, 0}));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        dc.roundRect({220, 0, 400, 150}, {40, 30});
        dc.pie({420, 0, 600, 150}, {600, 0}, {420, 75});
        dc.restoreState(level);
        dc.chord({0, 170, 200, 300}, {0, 170}, {200, 300});
        dc.arc({220, 170, 400, 300}, {400, 235}, {220, 235});
        dc.setFillMode(FillMode::Winding);
        const Point star[] = {{500, 170}, {560, 300}, {420, 220}, {590, 220},
                              {440, 300}, {620, 320}, {700, 320}, {700, 380}};
        const int counts[] = {5, 3, 4};
        dc.polyPolygon(star, counts);
        dc.fillRect({0, 320, 100, 380}, Brush::solid({0, 200, 200}));
        dc.fillRect({100, 320, 200, 380}, Brush::hatched(Hatch::Vertical, {90, 0, 90}));
        // Uses the selected brush again, which shows that the two fills above did not replace it.
        dc.ellipse({220, 320, 300, 380});
        dc.setRasterOp(RasterOp::XorPen);
        dc.moveTo({0, 400});
        dc.lineTo({300, 480});
        // Back to plain drawing, or the later outlines would be combined with what lies under
        // them.
        dc.setRasterOp(RasterOp::CopyPen);
        dc.invertRect({320, 320, 400, 400});
        dc.patBlt({400, 320, 440, 400}, BlitOp::PatInvert);
        dc.stretchBlt({450, 400}, {100, 60}, Image(bitmap), {0, 0}, {5, 3}, BlitOp::SrcCopy);
        // Negative extents mirror the bitmap both ways, filling from (650, 400) back to (550,
        // 340). The source is a part, 3 by 2 pixels from (1, 1), so its offset is tested too.
        dc.stretchBlt({650, 400}, {-100, -60}, Image(bitmap), {1, 1}, {3, 2}, BlitOp::SrcInvert);
        dc.selectFont({"Helv", 60, 0, 0, 700, true, true, false, 0, 0x22, FontQuality::Default});
        dc.setTextColour({120, 0, 0});
        dc.setBackgroundColour({220, 220, 255});
        dc.setBackgroundMode(BackgroundMode::Opaque);
        dc.setTextAlign({TextHAlign::Center, TextVAlign::Baseline, false});
        dc.textOut({300, 560}, "Centred text");
        dc.setTextAlign({});
        // The 30 extra units are shared by the text's two spaces, 15 each. They stay in force
        // until reset, which is done before the text with its own advances.
        dc.setTextJustification(30, 2);
        dc.textOut({0, 600}, "spread out words");
        dc.setTextJustification(0, 0);
        // The text is placed at y 670, ten units above this box, so clipping to the box has
        // something to cut. The advances hold one entry for each of the four characters.
        const Rect box{0, 680, 240, 730};
        const int advances[] = {50, 40, 30, 20};
        dc.extTextOut({5, 670}, {true, true}, &box, "Clip", advances);
        // Kept for last, as the clip stays in force. The rectangle below reaches past the clip
        // area on all four sides and covers the excluded hole, so every clip edge shows in the
        // pixels.
        dc.intersectClipRect({500, 600, 800, 800});
        dc.excludeClipRect({600, 650, 650, 700});
        dc.selectBrush(Brush::solid({0, 0, 0}));
        dc.rectangle({450, 550, 850, 850});
    };
    const QImage direct = Direct(draw);
    const Bytes bytes = Recorded(draw);
    ASSERT_GT(PaintedPixels(direct), 20000);
    EXPECT_EQ(Difference(direct, Played(bytes)), "");
}

TEST(MetafileDcTest, TheHeaderCountsTheRecordsAndTheObjectTable) {
    const Bytes bytes = Recorded([](Dc& dc) {
        dc.setWindowExtent({100, 100});
        // The widths 0, 1, 2 and the reds 0, 1, 2 make each pen and brush differ from the one
        // before, so every pass must create both.
        for (int i = 0; i < 3; ++i) {
            dc.selectPen({PenStyle::Solid, i, kBlack});
            dc.selectBrush(Brush::solid({static_cast<std::uint8_t>(i), 0, 0}));
            dc.rectangle({0, 0, 10 + i, 10});
        }
        dc.selectPen({PenStyle::Solid, 2, kBlack}); // already in force: nothing written
        dc.ellipse({0, 0, 5, 5});
        // Enough points to make this the longest record, which gives the header's largest size a
        // known value.
        const Point many[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}};
        dc.polyline(many);
    });
    const Walk walk = WalkRecords(bytes);
    EXPECT_EQ(std::size_t{walk.sizeWords} * 2, bytes.size());
    // The records must end exactly where the bytes do, with no gap or surplus after the closing
    // record, which has function 0 and just the 3 words of its head.
    EXPECT_EQ(walk.end, bytes.size());
    ASSERT_FALSE(walk.records.empty());
    EXPECT_EQ(walk.records.back(), (std::pair<std::uint16_t, std::uint32_t>{0, 3}));
    std::uint32_t largest = 0;
    std::map<MetaRecord, int> seen;
    for (const auto& [function, words] : walk.records) {
        largest = std::max(largest, words);
        ++seen[static_cast<MetaRecord>(function)];
    }
    EXPECT_EQ(walk.largest, largest);
    EXPECT_EQ(largest, 3u + 1 + 6 * 2); // the polyline: head, count, six points
    // Three pens and three brushes; each replaced one deleted once its successor is selected,
    // so a new object reuses a freed slot and the table never holds more than three.
    EXPECT_EQ(seen[MetaRecord::CreatePenIndirect], 3);
    EXPECT_EQ(seen[MetaRecord::CreateBrushIndirect], 3);
    EXPECT_EQ(seen[MetaRecord::SelectObject], 6);
    // Six objects are made and the last pen and brush are still selected at the end, so 6 - 2 = 4
    // are deleted.
    EXPECT_EQ(seen[MetaRecord::DeleteObject], 4);
    // Pen, brush and second pen take slots 0, 1 and 2. Selecting the second pen frees slot 0 for
    // the second brush, and so on, so a fourth slot is never needed.
    EXPECT_EQ(walk.objects, 3);
}

// A recording the format cannot hold ends with a message and no bytes, whatever is drawn after.
TEST(MetafileDcTest, WhatTheFormatCannotHoldIsRefused) {
    // The format's signed 16-bit numbers end at 32767, so 40000 is too large as a coordinate, a
    // point count and a text length alike.
    const std::vector<Point> tooMany(40000, Point{1, 1});
    struct Case {
        const char* name;
        std::function<void(MetafileDc&)> draw;
        const char* message;
    };
    const Case cases[] = {
        {"coordinate",
         [](MetafileDc& dc) {
             dc.rectangle({0, 0, 40000, 10});
         },
         "16-bit"},
        {"points", [&](MetafileDc& dc) { dc.polygon(tooMany); }, "40000 points"},
        {"text",
         [](MetafileDc& dc) {
             dc.textOut({0, 0}, std::string(40000, 'x'));
         },
         "40000 characters"},
    };
    for (const Case& c : cases) {
        MetafileDc dc;
        // Valid drawing before and after the refused call shows that neither hides the error:
        // finish must still report it.
        dc.rectangle({0, 0, 10, 10});
        c.draw(dc);
        dc.ellipse({0, 0, 10, 10});
        const auto result = dc.finish();
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.error().find(c.message), std::string::npos) << c.name << ": " << result.error();
    }

    // A bound on the size: the header's 32-bit word counts in the real recorder, a small one here.
    MetafileDc small({96, 96}, 200);
    // A rectangle record takes 7 words, 14 bytes, so twenty of them need 280 bytes and pass the
    // bound of 200.
    for (int i = 0; i < 20; ++i) {
        small.rectangle({0, 0, 10, i});
    }
    const auto result = small.finish();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("larger than a metafile can hold"), std::string::npos) << result.error();

    // The same bound with a single rectangle must succeed, which shows that it is the size, not
    // the bound itself, that causes the refusal.
    MetafileDc fits({96, 96}, 200);
    fits.rectangle({0, 0, 10, 10});
    const auto bytes = fits.finish();
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_LE(bytes.value().size(), 200u);
}

} // namespace
} // namespace quillet::platform
