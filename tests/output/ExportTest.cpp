// The export writers on documents built in memory: the metafile's window extent and offsets, the
// bitmap's stretch, depth and file layout, an empty selection, metafile pictures played into the
// exports, and writes that fail.
#include "platform/MetafileBuilder.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "output/BitmapExport.h"
#include "output/MetafileExport.h"
#include "output/PdfExport.h"
#include "platform/QtStyleRealiser.h"
#include "render/RealiserStyleValues.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace quillet::output {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Both file formats store the low byte first. Reading through at() makes a truncated file throw
// and fail the test instead of reading past the end.
std::uint16_t U16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return U16(b, at) | std::uint32_t{U16(b, at + 2)} << 16;
}

// The parameters stay in file order, which for the coordinate records compared here is the last
// argument first: a rectangle reads bottom, right, top, left and a window extent reads height,
// width.
struct Record {
    std::uint16_t function;
    std::vector<std::int16_t> params;
};

// The records after the 18-byte header, read from the format's framing.
std::vector<Record> Records(const Bytes& bytes) {
    std::vector<Record> records;
    for (std::size_t at = 18; at + 6 <= bytes.size();) {
        const std::uint32_t words = U32(bytes, at);
        Record r{U16(bytes, at + 4), {}};
        // The size counts 16-bit words and includes the three of the record's own head. A window
        // extent has size 5, so it spans 10 bytes with parameters at offsets 6 and 8.
        for (std::size_t p = at + 6; p + 2 <= at + 2 * words; p += 2) {
            r.params.push_back(static_cast<std::int16_t>(U16(bytes, p)));
        }
        records.push_back(r);
        // A size of 0 would leave the position unchanged and loop forever. The record is kept
        // before this check so that a test still sees it; the closing record has size 3 and
        // passes.
        if (words < 3) {
            break;
        }
        at += 2 * std::size_t{words};
    }
    return records;
}

Bytes Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The members build on those above them: the styles take the realiser, the document takes the
// styles, and destruction runs in reverse. Their order must be kept.
class ExportTest : public ::testing::Test {
protected:
    platform::QtStyleRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> doc = model::NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};
    QTemporaryDir dir;

    void SetUp() override { shared.openDocuments.add(*doc); }
    void TearDown() override {
        model::FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }
    // Only for types whose geometry is a BoxGeometry. The rectangle is in document units, 1440 to
    // the inch.
    model::DrawObject& box(model::ObjectType type, model::Rect r, std::uint16_t fill = 0) {
        model::DrawObject* o = model::CreateObject(*doc, type);
        o->as<model::BoxGeometry>().box = r;
        o->fill = fill;
        return *o;
    }
    std::uint16_t solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return *model::FindOrAddBrush(*doc, 0, 0, r, g, b);
    }
    // At 96 pixels per inch a pixel is 15 units, the factor behind the expected pixel numbers. The
    // mapping is worked out on each call, so scroll and rulers must be set first. False exports
    // the selected objects alone.
    ExportSource source(bool all = true) const {
        return {*doc, render::ViewMapping::of(*doc, 96, 96), values, all};
    }
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
};

// A red square of an inch and a blue circle of an inch beside it: 2880 × 1440 units.
class TwoInchDrawing : public ExportTest {
protected:
    // The circle is created last and is the one objects.front() returns, which the selection tests
    // rely on.
    void SetUp() override {
        ExportTest::SetUp();
        box(model::ObjectType::Rectangle, {0, 0, 1440, 1440}, solid(255, 0, 0));
        box(model::ObjectType::Circle, {1440, 0, 2880, 1440}, solid(0, 0, 255));
    }
};

// 2880 / 15 = 192 pixels across and 1440 / 15 = 96 down, recorded height first. All three cases
// must give these numbers, since the export measures from the drawing's corner and not the view's.
TEST_F(TwoInchDrawing, TheWindowExtentIsTheDrawingsPixelsWhateverTheScrollAndRulers) {
    struct Case {
        const char* name;
        std::int16_t originX, originY;
        std::int16_t ruler;
    } cases[] = {{"unscrolled", 0, 0, 0}, {"scrolled with rulers", 725, 1090, 1}, {"rulers", 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->originX = c.originX;
        doc->originY = c.originY;
        doc->rulerShown = c.ruler;
        auto bytes = RecordExportMetafile(source());
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(U16(bytes.value(), 0), 2u) << "a disk metafile";
        const auto records = Records(bytes.value());
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front().function, quillet::testing::kSetWindowExt);
        EXPECT_EQ(records.front().params, (std::vector<std::int16_t>{96, 192}));
        // The square's rectangle starts at (0, 0); no mapping record follows the extent.
        bool square = false;
        for (const Record& r : records) {
            // Either record would replace the mapping chosen by the program that plays the file,
            // and the picture would miss the place meant for it.
            EXPECT_NE(r.function, quillet::testing::kSetMapMode);
            EXPECT_NE(r.function, quillet::testing::kSetViewportOrg);
            if (r.function == quillet::testing::kRectangle) {
                // Right and bottom are 97 because GDI leaves out a rectangle's last column and
                // row: covering pixels 0 to 96 takes 97.
                EXPECT_EQ(r.params, (std::vector<std::int16_t>{97, 97, 0, 0}));
                square = true;
            }
        }
        // Without the flag the loop would also pass on a file that holds no rectangle.
        EXPECT_TRUE(square);
    }
}

// With nothing selected the extent is 0 × 0, yet both exports succeed. The bitmap keeps its
// requested size although there is no extent to scale from.
TEST_F(TwoInchDrawing, AnEmptySelectionGivesOnlyTheExtentRecordAndAWhiteBitmap) {
    auto bytes = RecordExportMetafile(source(false));
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const auto records = Records(bytes.value());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].function, quillet::testing::kSetWindowExt);
    EXPECT_EQ(records[0].params, (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(records[1].function, quillet::testing::kEof);

    auto image = ExportBitmapImage(source(false), 40, 30);
    ASSERT_TRUE(image.ok()) << image.error();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(image.value().pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
        }
    }
}

// The circle starts at x = 1440, pixel 96 of the whole drawing. Exported alone it moves by that
// much to 0, and the extent shrinks from 192 to 96 across.
TEST_F(TwoInchDrawing, OnlyTheSelectionIsExportedFromItsOwnCorner) {
    doc->objects.front().selected = 1; // the circle
    const auto records = Records(RecordExportMetafile(source(false)).value());
    EXPECT_EQ(records.front().params, (std::vector<std::int16_t>{96, 96}));
    for (const Record& r : records) {
        EXPECT_NE(r.function, quillet::testing::kRectangle);
        if (r.function == quillet::testing::kEllipse) {
            EXPECT_EQ(r.params, (std::vector<std::int16_t>{97, 97, 0, 0}));
        }
    }
}

// A full-screen bitmap of a 640 × 480 display: the window of 192 × 96 pixels lands on 639 × 479.
// A black bitmap from (144, 24) to (192, 72) in the window shows where: its left edge at
// 144 × 639 / 192 = 479.25 and its bottom edge at 72 × 479 / 96 = 359.25 (on 640 × 480 they would
// fall on 480 and 360).
TEST_F(ExportTest, TheBitmapStretchesTheWindowOntoOnePixelLessThanItsSize) {
    // This box only sets the extent. Without it the black bitmap's own 48 × 48 pixels would be the
    // whole window and its edges could not be located.
    box(model::ObjectType::Rectangle, {0, 0, 2880, 1440});
    model::DrawObject* black = model::CreateObject(*doc, model::ObjectType::Bitmap);
    auto& g = black->as<model::BitmapGeometry>();
    g.box = {2160, 360, 2880, 1080};
    g.bitmap.width = 8;
    g.bitmap.height = 8;
    g.bitmap.widthBytes = 2;
    g.bitmap.bits.assign(16, 0);
    auto image = ExportBitmapImage(source(), 640, 480);
    ASSERT_TRUE(image.ok()) << image.error();
    const QImage& i = image.value();
    ASSERT_EQ(i.size(), QSize(640, 480));
    // Each pair of pixels straddles an edge. Stretched onto the full 640 × 480, column 479 would
    // be white and row 359 black, so this tells the two scales apart.
    EXPECT_EQ(i.pixel(478, 240) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(i.pixel(479, 240) & 0xFFFFFF, 0u);
    EXPECT_EQ(i.pixel(500, 358) & 0xFFFFFF, 0u);
    EXPECT_EQ(i.pixel(500, 359) & 0xFFFFFF, 0xFFFFFFu);
}

// The file header's 14 bytes and the info header's 40 make 54, and each colour table entry adds 4:
// 16 colours give 118, 2 give 62 and 256 give 1078. At 24 bits there is no table.
TEST_F(TwoInchDrawing, TheBitmapFileHasTheDisplaysDepthAndItsColourTable) {
    struct Case {
        int displayDepth;
        int bitCount;
        std::uint32_t offBits;
        std::uint8_t redByte; // the byte of pixel 8 of the middle row, inside the red square
    } cases[] = {
        {4, 4, 118, 0x99},  // bright red is entry 9 of the 16 colours, two pixels a byte
        {1, 1, 62, 0x00},   // black is the nearer of black and white
        {8, 8, 1078, 249},  // bright red sits at 249 of the system palette
        {24, 24, 54, 0xFF}, // blue, green, red: the red byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayDepth);
        const std::string file = path("depth.bmp");
        const ExportStatus status = ExportBitmap(source(), file, 64, 32, c.displayDepth);
        ASSERT_TRUE(status) << status.error();
        const Bytes b = Slurp(file);
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(U16(b, 0), 0x4D42u);
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 10), c.offBits);
        EXPECT_EQ(U16(b, 28), c.bitCount);
        // Rows are padded to a multiple of 4 bytes: 8 bytes at 1 bit, 32 at 4 bits, 64 at 8 bits
        // and 192 at 24 bits.
        const std::size_t stride = (64 * static_cast<std::size_t>(c.bitCount) + 31) / 32 * 4;
        EXPECT_EQ(b.size(), c.offBits + stride * 32);
        EXPECT_EQ(U32(b, 34), stride * 32) << "biSizeImage";
        // Bottom-up: row 16 from the top is row 15 of the file.
        const std::size_t row = c.offBits + stride * 15;
        // At 24 bits pixel 8 starts at byte 24 and its red is the third byte, 26. At 4 bits it is
        // in byte 4, shared with pixel 9, which is red too.
        const std::size_t byte = c.bitCount == 24 ? 8 * 3 + 2 : 8 * static_cast<std::size_t>(c.bitCount) / 8;
        EXPECT_EQ(b.at(row + byte), c.redByte);
        const QImage read(QString::fromStdString(file));
        ASSERT_FALSE(read.isNull());
        // At 1 bit the red has become black, so there is no red to read back.
        if (c.bitCount != 1) {
            EXPECT_EQ(read.pixel(8, 16) & 0xFFFFFF, 0xFF0000u);
        }
    }
}

// A metafile picture whose records draw a green square over a larger area than its box: the
// export shows it, clipped to the box, and carries none of its mapping.
TEST_F(ExportTest, MetafilePicturesArePlayedIntoTheExportsClippedToTheirBox) {
    using namespace quillet::testing;
    box(model::ObjectType::Rectangle, {0, 0, 2880, 1440});
    model::DrawObject* picture = model::CreateObject(*doc, model::ObjectType::Metafile);
    auto& g = picture->as<model::MetafileGeometry>();
    g.box = {1440, 0, 2880, 720}; // 96 × 48 pixels from (96, 0)
    g.picture.mappingMode = 8;
    // The window is 10 × 10 but the rectangle runs from −10 to 20, so unclipped it would cover
    // columns 0 to 288 and rows −48 to 96 of the export. The white pixels tested below lie in that
    // area, and only clipping keeps them white.
    g.picture.bits = MetafileBuilder(1)
                         .add(kSetWindowExt, P({10, 10}))
                         .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 255, 0)).w(0))
                         .add(kSelectObject, P({0}))
                         .add(kRectangle, P({20, 20, -10, -10}))
                         .bytes();
    auto bytes = RecordExportMetafile(source());
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const auto records = Records(bytes.value());
    for (std::size_t n = 0; n < records.size(); ++n) {
        const Record& r = records[n];
        // Record 0 is the export's own extent; a later one would be the picture's 10 × 10 and
        // would rescale whatever follows it.
        if (n > 0) {
            EXPECT_NE(r.function, kSetWindowExt) << n;
        }
        EXPECT_NE(r.function, kSetMapMode);
        EXPECT_NE(r.function, kSetViewportExt);
        EXPECT_NE(r.function, kSetViewportOrg);
    }
    // The stretch covers one pixel less than the size given, here exactly 192 × 96. The scale is
    // then 1 and the pixels below can be read as window coordinates.
    auto image = ExportBitmapImage(source(), 193, 97);
    ASSERT_TRUE(image.ok()) << image.error();
    const QImage& i = image.value();
    EXPECT_EQ(i.pixel(140, 24) & 0xFFFFFF, 0x00FF00u) << "inside the box";
    EXPECT_EQ(i.pixel(140, 70) & 0xFFFFFF, 0xFFFFFFu) << "below the box, where the picture reaches";
    EXPECT_EQ(i.pixel(60, 24) & 0xFFFFFF, 0xFFFFFFu) << "left of the box";
}

// The selection's PDF page is its extent: the circle's inch, 72 points.
TEST_F(TwoInchDrawing, ASelectionsPdfPageIsItsExtentAndAnEmptyOneIsRefused) {
    const std::string file = path("selection.pdf");
    // An empty selection has no extent to make a page from. The 12240 × 15840 units passed, 8.5 ×
    // 11 inches, must not serve as a fallback.
    const ExportStatus none = ExportPdf(*doc, realiser, false, 12240, 15840, file);
    ASSERT_FALSE(none);
    EXPECT_FALSE(fs::exists(file));
    doc->objects.front().selected = 1;
    const ExportStatus status = ExportPdf(*doc, realiser, false, 12240, 15840, file);
    ASSERT_TRUE(status) << status.error();
    QProcess info;
    // This needs the pdfinfo tool on the path; if it cannot start, waitForFinished returns false
    // and the test fails there.
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file)});
    ASSERT_TRUE(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Page size:       72 x 72 pts"))) << text.toStdString();
    EXPECT_EQ(doc->outputMode, 0) << "the document's output fields are restored";
}

TEST_F(TwoInchDrawing, AWriteThatFailsSaysWhyAndLeavesNoFile) {
    const std::string missing = path("no such directory/x.wmf");
    const ExportStatus metafile = ExportMetafile(source(), missing);
    ASSERT_FALSE(metafile);
    EXPECT_NE(metafile.error().find("x.wmf"), std::string::npos) << metafile.error();
    const ExportStatus bitmap = ExportBitmap(source(), path("no such directory/x.bmp"), 10, 10, 24);
    ASSERT_FALSE(bitmap);
    // The directory exists this time, so the zero width alone causes the failure, and the message
    // must give the size.
    const ExportStatus empty = ExportBitmap(source(), path("zero.bmp"), 0, 10, 24);
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().find("0 × 10"), std::string::npos) << empty.error();
    EXPECT_FALSE(fs::exists(path("zero.bmp")));
    // The failed writes must not create the missing directory or leave a temporary file either.
    EXPECT_TRUE(fs::is_empty(dir.path().toStdString()));
}

} // namespace
} // namespace quillet::output
