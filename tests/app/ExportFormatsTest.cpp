// The export formats of the command line, read back by other programs' readers (libwmf,
// ImageMagick, librsvg, poppler) and by Qt, and compared at probe points with the PNG export of
// the same drawing.
#include "support/DrawingFixtures.h"
#include "support/FileBytesBuilder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quillet::testing::Bytes;
using quillet::testing::Header;
using quillet::testing::RecordBytes;

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult Shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) {
        out.append(buf.data(), n);
    }
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

RunResult Quillet(const std::string& args) {
    return Shell(std::string(QUILLET_BINARY) + " " + args);
}

std::vector<std::uint8_t> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b.at(at)} | std::uint32_t{b.at(at + 1)} << 8 | std::uint32_t{b.at(at + 2)} << 16 |
           std::uint32_t{b.at(at + 3)} << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// A red square of an inch at the page's corner and a blue circle of an inch to its right: 2880 ×
// 1440 LogicalUnits, 192 × 96 pixels at 96 pixels per inch.
Bytes ProbeDrawing() {
    RecordBytes record;
    record.word(102, 2).brush(1, 255, 0, 0, 0, 1, 0).brush(2, 0, 0, 255, 0, 1, 1);
    Bytes file = record.bytes();
    file.append(Header(3, 1, 0, 0, 0, 0, 1, 0)).rect(0, 0, 1440, 1440);
    file.append(Header(5, 2, 0, 0, 0, 0, 0, 1)).rect(1440, 0, 2880, 1440);
    return file;
}

// Where the drawing is red, blue and white, in pixels at 96 pixels per inch from its top-left
// corner (the page's, in the PNG export).
struct Probe {
    int x, y;
    QRgb colour;
};
constexpr Probe kProbes[] = {
    {48, 48, 0xFF0000}, {10, 85, 0xFF0000},  {144, 48, 0x0000FF}, {144, 10, 0x0000FF},
    {100, 4, 0xFFFFFF}, {188, 92, 0xFFFFFF}, {188, 4, 0xFFFFFF},
};

// A picture's colour at a point of the 192 × 96 drawing, scaled to the picture's size.
void ExpectProbes(const QImage& picture, const char* reader) {
    SCOPED_TRACE(reader);
    ASSERT_FALSE(picture.isNull());
    for (const Probe& p : kProbes) {
        const int x = p.x * picture.width() / 192;
        const int y = p.y * picture.height() / 96;
        const QRgb c = picture.pixel(x, y);
        // Readers may smooth edges; the probes lie well inside their areas.
        EXPECT_LE(std::abs(qRed(c) - qRed(p.colour)), 40) << p.x << "," << p.y << " " << std::hex << c;
        EXPECT_LE(std::abs(qGreen(c) - qGreen(p.colour)), 40) << p.x << "," << p.y << " " << std::hex << c;
        EXPECT_LE(std::abs(qBlue(c) - qBlue(p.colour)), 40) << p.x << "," << p.y << " " << std::hex << c;
    }
}

class ExportFormats : public ::testing::Test {
protected:
    fs::path dir;
    fs::path drawing;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quillet-export-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        drawing = dir / "probe.qlp";
        const Bytes bytes = ProbeDrawing();
        std::ofstream(drawing, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The PNG export is the reference the other formats are compared with.
        const RunResult png = Quillet("--export " + (dir / "page.png").string() + " " + drawing.string());
        ASSERT_EQ(png.exitCode, 0) << png.output;
        ExpectProbes(QImage(QString::fromStdString((dir / "page.png").string())).copy(0, 0, 192, 96), "png");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path exportTo(const std::string& name, const std::string& options = "") {
        const fs::path out = dir / name;
        const RunResult r = Quillet("--export " + out.string() + " " + drawing.string() + options);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return out;
    }
    QImage read(const fs::path& p) const { return QImage(QString::fromStdString(p.string())); }
    // Runs a reader; the test fails with its output when it fails.
    void reader(const std::string& command) const {
        const RunResult r = Shell(command);
        ASSERT_EQ(r.exitCode, 0) << command << "\n" << r.output;
    }
};

TEST_F(ExportFormats, AMetafileStartsWithItsWindowExtentAndOpensInOtherReaders) {
    const fs::path wmf = exportTo("probe.wmf");
    const auto bytes = Slurp(wmf);
    ASSERT_GE(bytes.size(), 18u + 10u);
    EXPECT_EQ(U16(bytes, 0), 2u) << "a disk metafile";
    EXPECT_EQ(U16(bytes, 2), 9u);
    EXPECT_EQ(U32(bytes, 6) * 2, bytes.size());
    // The first record: SetWindowExt(height 96, width 192), no placeable header before it.
    EXPECT_EQ(U32(bytes, 18), 5u);
    EXPECT_EQ(U16(bytes, 22), 0x020Cu);
    EXPECT_EQ(U16(bytes, 24), 96u);
    EXPECT_EQ(U16(bytes, 26), 192u);
    // The end record closes it.
    EXPECT_EQ(U32(bytes, bytes.size() - 6), 3u);
    EXPECT_EQ(U16(bytes, bytes.size() - 2), 0u);

    reader("wmf2svg -o " + (dir / "libwmf.svg").string() + " " + wmf.string());
    reader("rsvg-convert -w 192 -h 96 -b white -o " + (dir / "libwmf.png").string() + " " +
           (dir / "libwmf.svg").string());
    ExpectProbes(read(dir / "libwmf.png"), "libwmf");
    reader("convert " + wmf.string() + " -background white -flatten " + (dir / "magick.png").string());
    ExpectProbes(read(dir / "magick.png"), "ImageMagick");
}

TEST_F(ExportFormats, ABitmapIsTheDrawingsSizeAtTheDisplaysResolutionUnlessASizeIsGiven) {
    const fs::path bmp = exportTo("probe.bmp");
    const auto bytes = Slurp(bmp);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(U16(bytes, 0), 0x4D42u);
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54u) << "no colour table at 24 bits";
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(U32(bytes, 18), 192u);
    EXPECT_EQ(U32(bytes, 22), 96u);
    EXPECT_EQ(U16(bytes, 28), 24u);
    // Rows of 192 × 3 bytes, already a multiple of 4.
    EXPECT_EQ(bytes.size(), 54u + 192u * 3u * 96u);
    ExpectProbes(read(bmp), "Qt");
    reader("convert " + bmp.string() + " " + (dir / "magick-bmp.png").string());
    ExpectProbes(read(dir / "magick-bmp.png"), "ImageMagick");

    // Another size stretches the picture, the aspect ratio not kept; rows are padded to 4 bytes.
    const fs::path wide = exportTo("wide.bmp", " --size 385x50");
    const auto wideBytes = Slurp(wide);
    EXPECT_EQ(U32(wideBytes, 18), 385u);
    EXPECT_EQ(U32(wideBytes, 22), 50u);
    EXPECT_EQ(wideBytes.size(), 54u + (385u * 3u + 1u) * 50u);
    ExpectProbes(read(wide), "Qt, stretched");
}

TEST_F(ExportFormats, AnSvgIsSizedInInchesAndRendersAsThePngDoes) {
    const fs::path svg = exportTo("probe.svg");
    const auto bytes = Slurp(svg);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("width=\"2in\" height=\"1in\" viewBox=\"0 0 192 96\""), std::string::npos) << text;
    reader("rsvg-convert -b white -o " + (dir / "rsvg.png").string() + " " + svg.string());
    const QImage rendered = read(dir / "rsvg.png");
    EXPECT_EQ(rendered.size(), QSize(192, 96));
    ExpectProbes(rendered, "librsvg");
}

TEST_F(ExportFormats, APdfIsOnePageOfThePageSizeThatRendersAsThePngDoes) {
    const fs::path pdf = exportTo("probe.pdf");
    const RunResult info = Shell("pdfinfo " + pdf.string());
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Page size:       612 x 792 pts"), std::string::npos) << info.output;
    reader("pdftoppm -r 96 -png -singlefile " + pdf.string() + " " + (dir / "poppler").string());
    const QImage page = read(dir / "poppler.png");
    ASSERT_EQ(page.size(), QSize(816, 1056));
    ExpectProbes(page.copy(0, 0, 192, 96), "poppler");
}

// Every kind of object, hatch and dash of the fixture drawing: each format opens in its readers.
TEST_F(ExportFormats, EveryKindOfObjectExportsToFilesTheReadersOpen) {
    const Bytes everything = quillet::testing::EverythingDrawing().bytes;
    drawing = dir / "everything.qlp";
    std::ofstream(drawing, std::ios::binary)
        .write(reinterpret_cast<const char*>(everything.data.data()),
               static_cast<std::streamsize>(everything.size()));
    const fs::path wmf = exportTo("all.wmf");
    reader("wmf2svg -o " + (dir / "all-wmf.svg").string() + " " + wmf.string());
    reader("convert " + wmf.string() + " " + (dir / "all-wmf.png").string());
    reader("convert " + exportTo("all.bmp").string() + " " + (dir / "all-bmp.png").string());
    const fs::path svg = exportTo("all.svg");
    reader("rsvg-convert -o " + (dir / "all-svg.png").string() + " " + svg.string());
    const auto bytes = Slurp(svg);
    const std::string text(bytes.begin(), bytes.end());
    for (const char* part : {"<pattern", "stroke-dasharray", "<text", "data:image/png;base64,"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    const fs::path pdf = exportTo("all.pdf");
    const RunResult words = Shell("pdftotext " + pdf.string() + " -");
    ASSERT_EQ(words.exitCode, 0) << words.output;
    EXPECT_NE(words.output.find("Hello"), std::string::npos) << words.output;
    EXPECT_NE(words.output.find("World"), std::string::npos) << words.output;
}

TEST_F(ExportFormats, BadSizesAndUnknownTypesWriteNothing) {
    for (const char* options : {" --size 0x10", " --size 10", " --size 70000x5", " --size 5x5 --size 6x6"}) {
        SCOPED_TRACE(options);
        const RunResult r =
            Quillet("--export " + (dir / "bad.bmp").string() + " " + drawing.string() + options);
        EXPECT_EQ(r.exitCode, 2) << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "bad.bmp"));
    const RunResult help = Quillet("--help");
    for (const char* type : {".wmf", ".bmp", "--size WxH", ".svg", ".pdf"}) {
        EXPECT_NE(help.output.find(type), std::string::npos) << type;
    }
}

} // namespace
