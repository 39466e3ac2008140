// The page drawings that the export figures are measured on, and a pixel comparison of two
// exported pictures.
//
//   page_drawing write OUT.qlp N [SEED]   N objects spread over the page: hatched and solid
//                                         rectangles, filled ellipses, 8-point polylines, one-line
//                                         texts and lines, with rounded rectangles, arcs, pies and
//                                         closed polygons among them; pens one to three pixels wide
//                                         at 96 pixels per inch, two of them dashed
//   page_drawing compare A.png B.png      prints the number of pixels that differ; exit 1 when any
//                                         does or a picture cannot be read

#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/SafeSave.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace quillet::model;

namespace {

constexpr int kPageWidth = 12240; // 8.5 × 11 inches in 1440ths
constexpr int kPageHeight = 15840;

struct Styles {
    std::uint16_t pens[8];
    std::uint16_t brushes[8];
    std::uint16_t font;
};

Styles AddStyles(DrawingDocument& document) {
    Styles s{};
    // Mostly one-pixel solid pens, as drawings have them; two wider ones and two dash styles.
    static constexpr std::uint16_t kDash[] = {0, 0, 0, 0, 0, 0, 1, 2};
    static constexpr std::uint16_t kWidth[] = {0, 15, 0, 15, 30, 45, 0, 0};
    for (std::uint8_t k = 0; k < 8; ++k) {
        s.pens[k] = *FindOrAddPen(document, kDash[k], kWidth[k], static_cast<std::uint8_t>(30 * k), 0, 90);
    }
    // Solid, the six hatches, hollow.
    for (std::uint8_t k = 0; k < 7; ++k) {
        s.brushes[k] = *FindOrAddBrush(document, 0, k, static_cast<std::uint8_t>(30 * k), 120, 200);
    }
    s.brushes[7] = 0;
    s.font = *FindOrAddFont(document, "Helv", 10, 0, 0, 0);
    return s;
}

std::int16_t At(std::minstd_rand& random, int limit) {
    return static_cast<std::int16_t>(random() % static_cast<unsigned>(limit));
}

ObjectPtr Make(std::size_t i, std::minstd_rand& random, const Styles& s) {
    static constexpr ObjectType kTypes[] = {
        ObjectType::Rectangle, ObjectType::Circle,      ObjectType::Segment, ObjectType::Text,
        ObjectType::Line,      ObjectType::Rectangle,   ObjectType::Circle,  ObjectType::Segment,
        ObjectType::Line,      ObjectType::RoundedRect, ObjectType::Arc,     ObjectType::Pie,
        ObjectType::Polygon,   ObjectType::Text,
    };
    const ObjectType type = kTypes[i % std::size(kTypes)];
    auto o = MakeObject(type);
    const int w = 60 + At(random, 900);
    const int h = 60 + At(random, 600);
    const std::int16_t x = At(random, kPageWidth - w);
    const std::int16_t y = At(random, kPageHeight - h);
    const Rect box{x, y, static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h)};
    o->pen = s.pens[random() % 8];
    if (IsClosedShape(type)) {
        o->fill = s.brushes[random() % 8];
    }
    VisitGeometry(*o, [&](auto& g) {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, LineGeometry>) {
            g = {{x, y}, {box.right, static_cast<std::int16_t>(y + At(random, h))}};
        } else {
            g.box = box;
        }
        if constexpr (std::is_same_v<G, TextGeometry>) {
            g.text = i % 3 == 0 ? "Quarterly figures" : "Label";
            o->pen = s.font;
        } else if constexpr (std::is_same_v<G, ArcGeometry>) {
            g.start = {static_cast<std::int16_t>(x + At(random, w)), y};
            g.end = {box.right, static_cast<std::int16_t>(y + At(random, h))};
        } else if constexpr (std::is_same_v<G, PointListGeometry>) {
            const int n = type == ObjectType::Segment ? 8 : 5;
            for (int k = 0; k < n; ++k) {
                g.points.push_back({static_cast<std::int16_t>(x + At(random, w)),
                                    static_cast<std::int16_t>(y + At(random, h))});
            }
        }
    });
    return o;
}

int Write(const std::string& path, std::size_t n, unsigned seed) {
    NullRealiser realiser;
    SharedStyles shared{realiser};
    auto doc = NewDrawingDocument(shared);
    shared.openDocuments.add(*doc);
    const Styles styles = AddStyles(*doc);
    std::minstd_rand random(seed);
    for (std::size_t i = 0; i < n; ++i) {
        doc->objects.pushBack(Make(i, random, styles));
    }
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteDrawing(out, *doc);
    shared.openDocuments.remove(*doc);
    const FileStatus status = WriteFileAtomically(path, bytes);
    if (!status) {
        std::fprintf(stderr, "page_drawing: %s\n", status.error().message.c_str());
        return 1;
    }
    return 0;
}

int Compare(const QString& a, const QString& b) {
    const QImage first = QImage(a).convertToFormat(QImage::Format_RGB32);
    const QImage second = QImage(b).convertToFormat(QImage::Format_RGB32);
    if (first.isNull() || second.isNull() || first.size() != second.size()) {
        std::fprintf(stderr, "page_drawing: the pictures cannot be compared\n");
        return 1;
    }
    long long differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            differing += p[x] != q[x];
        }
    }
    std::printf("%d x %d pixels, %lld differ\n", first.width(), first.height(), differing);
    return differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && (argc == 4 || argc == 5)) {
        return Write(argv[2], std::strtoul(argv[3], nullptr, 10),
                     argc == 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 1u);
    }
    if (mode == "compare" && argc == 4) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        QGuiApplication app(argc, argv);
        QImageReader::setAllocationLimit(0); // pictures of 600 pixels per inch are larger than Qt's default
        return Compare(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: page_drawing write OUT.qlp N [SEED] | compare A.png B.png\n");
    return 2;
}
