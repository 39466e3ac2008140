// Public metafiles written by other programs, drawn by the player and by an independent reader
// (wmf2svg, its SVG rasterised by rsvg-convert), compared by how much of their blurred ink
// overlaps. The files, where they came from and the reader's known disagreements are in
// realworld/README.md; each file's expected agreement is in realworld/expected.txt.
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillet::platform {
namespace {

constexpr int kSide = 256; // the longer side of both renderings, in pixels
constexpr int kBlur = 3;   // the box blur's radius, applied twice

std::vector<std::uint8_t> ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

// How dark each pixel is against white, 0 to 1.
std::vector<float> Ink(const QImage& image) {
    std::vector<float> ink(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int darkest = std::min({qRed(p), qGreen(p), qBlue(p)});
            ink[static_cast<std::size_t>(y * image.width() + x)] = static_cast<float>(255 - darkest) / 255.0F;
        }
    }
    return ink;
}

std::vector<float> BoxBlur(const std::vector<float>& in, int width, int height) {
    std::vector<float> out(in.size(), 0.0F);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            int n = 0;
            for (int dy = -kBlur; dy <= kBlur; ++dy) {
                for (int dx = -kBlur; dx <= kBlur; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < width && sy < height) {
                        sum += in[static_cast<std::size_t>(sy * width + sx)];
                        ++n;
                    }
                }
            }
            out[static_cast<std::size_t>(y * width + x)] = sum / static_cast<float>(n);
        }
    }
    return out;
}

// The picture cut to the smallest rectangle that holds its ink and scaled to kSide square: the
// independent reader fits what the records draw to its frame, where the player keeps the frame
// the header gives, so the pictures are compared by their drawing alone.
QImage InkOnly(const QImage& image) {
    int left = image.width();
    int top = image.height();
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::min({qRed(p), qGreen(p), qBlue(p)}) < 230) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (right <= left || bottom <= top) {
        return image.scaled(kSide, kSide);
    }
    return image.copy(left, top, right - left, bottom - top).scaled(kSide, kSide);
}

// The share of the two pictures' blurred ink they have in common: 1 for the same picture.
double Overlap(const QImage& a, const QImage& b) {
    const int w = kSide;
    const int h = kSide;
    const auto ba = BoxBlur(BoxBlur(Ink(InkOnly(a)), w, h), w, h);
    const auto bb = BoxBlur(BoxBlur(Ink(InkOnly(b)), w, h), w, h);
    double common = 0;
    double either = 0;
    for (std::size_t i = 0; i < ba.size(); ++i) {
        common += std::min(ba[i], bb[i]);
        either += std::max(ba[i], bb[i]);
    }
    return either == 0 ? 1.0 : common / either;
}

// The picture's frame: the placeable header's box, scaled so its longer side is kSide.
struct Frame {
    Rect box;
    int width = 0;
    int height = 0;
};

std::optional<Frame> FrameOf(const std::vector<std::uint8_t>& bytes) {
    auto header = ReadMetafileHeader(bytes);
    if (!header.ok() || !header.value().placeable) {
        return std::nullopt;
    }
    Frame f;
    f.box = header.value().placeable->boundingBox;
    const double w = std::abs(f.box.right - f.box.left);
    const double h = std::abs(f.box.bottom - f.box.top);
    if (w == 0 || h == 0) {
        return std::nullopt;
    }
    const double scale = kSide / std::max(w, h);
    f.width = std::max(1, static_cast<int>(std::lround(w * scale)));
    f.height = std::max(1, static_cast<int>(std::lround(h * scale)));
    return f;
}

QImage Played(const std::vector<std::uint8_t>& bytes, const Frame& f) {
    QImage image(f.width, f.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDc dc(image);
    dc.setMapMode(MapMode::Anisotropic);
    dc.setWindowOrigin({f.box.left, f.box.top});
    dc.setWindowExtent({f.box.right - f.box.left, f.box.bottom - f.box.top});
    dc.setViewportExtent({f.width, f.height});
    PlayMetafile(bytes, dc);
    return image;
}

// The independent reader's picture, or a null image when its tools are missing or fail.
QImage Independent(const QString& path, const Frame& f, const QTemporaryDir& dir) {
    const QString svg = dir.filePath("out.svg");
    const QString png = dir.filePath("out.png");
    QFile::remove(svg);
    QFile::remove(png);
    if (QProcess::execute("wmf2svg", {"-o", svg, path}) != 0) {
        return {};
    }
    // The reader writes every fill half transparent (a known disagreement): its fills are made
    // opaque again, as the records ask.
    QFile file(svg);
    if (!file.open(QIODevice::ReadWrite)) {
        return {};
    }
    QByteArray text = file.readAll();
    text.replace("fill-opacity:0.5", "fill-opacity:1");
    // It writes polylines without a fill, which SVG fills black (another): they are left unfilled,
    // as a polyline is.
    for (qsizetype at = text.indexOf("<polyline"); at >= 0; at = text.indexOf("<polyline", at + 1)) {
        const qsizetype style = text.indexOf("style=\"", at);
        if (style >= 0) {
            text.insert(style + 7, "fill:none; ");
        }
    }
    file.resize(0);
    file.write(text);
    file.close();
    if (QProcess::execute("rsvg-convert", {"-w", QString::number(f.width), "-h", QString::number(f.height),
                                           "-b", "white", "-o", png, svg}) != 0) {
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// expected.txt: a file name and the least overlap it must reach, one a line; '#' starts a comment.
std::map<std::string, double> Expected(const QString& dir) {
    std::map<std::string, double> out;
    QFile file(dir + "/expected.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return out;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 2) {
            out[parts[0].toStdString()] = parts[1].toDouble();
        }
    }
    return out;
}

TEST(MetafileRealWorld, PublicMetafilesLookAsAnIndependentReaderDrawsThem) {
    if (QStandardPaths::findExecutable("wmf2svg").isEmpty() ||
        QStandardPaths::findExecutable("rsvg-convert").isEmpty()) {
        GTEST_SKIP() << "wmf2svg and rsvg-convert are needed (scripts/setup.sh installs them)";
    }
    const QString dir = QStringLiteral(QUILLET_REALWORLD_DIR);
    const auto expected = Expected(dir);
    ASSERT_FALSE(expected.empty());
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString keep = qEnvironmentVariable("QUILLET_REALWORLD_OUT"); // to look at the pictures
    for (const auto& [name, least] : expected) {
        const QString path = dir + "/" + QString::fromStdString(name);
        const auto bytes = ReadAll(path);
        ASSERT_FALSE(bytes.empty()) << name;
        const auto frame = FrameOf(bytes);
        ASSERT_TRUE(frame.has_value()) << name << " has no placeable header";
        const QImage ours = Played(bytes, *frame);
        const QImage theirs = Independent(path, *frame, scratch);
        ASSERT_FALSE(theirs.isNull()) << name << ": the independent reader failed";
        const double overlap = Overlap(ours, theirs);
        if (!keep.isEmpty()) {
            InkOnly(ours).save(keep + "/" + QString::fromStdString(name) + ".ours.png");
            InkOnly(theirs).save(keep + "/" + QString::fromStdString(name) + ".theirs.png");
        }
        EXPECT_GE(overlap, least) << name;
        std::cout << name << " overlap " << overlap << "\n";
    }
}

} // namespace
} // namespace quillet::platform
