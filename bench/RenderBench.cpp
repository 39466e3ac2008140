// Painting benchmarks on a 1920 × 1080 Format_RGB32 surface, antialiasing off, rulers hidden.
//
// BM_PaintObjectList paints 1,000, 10,000 and 100,000 mixed objects (every type, four pens, four
// brushes of which three are hatched, one font) spread over the visible area through the raster
// Dc. BM_QPainter draws, on the same surface, the same primitives that walk asks for, straight
// with QPainter (see PainterBaseline.h); after the run the program prints the ratio of the two at
// each size. BM_RepaintArea repaints a 100 × 100-pixel area of the 100,000-object drawing as a
// paint message does: clipped to the area and with the paint filter; BM_RepaintAreaClipOnly does
// the same without the filter, to show that the filter, not the clip, makes the difference.
// BM_RecordMetafile records the 100,000-object drawing into a metafile (the clipboard's and WMF
// export's picture) and prints its time against rasterising the same drawing.
// Finally both pictures of each drawing are compared pixel by pixel; RENDER_BENCH_PICTURES=DIR
// also writes them there as PNG files.

#include "GeneratedDrawing.h"
#include "PainterBaseline.h"
#include "model/DrawObject.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "platform/MetafileBuilder.h"
#include "platform/MetafileDc.h"
#include "platform/QtStyleRealiser.h"
#include "platform/RasterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace quillet;
using namespace quillet::model;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kScale = 4; // the generated objects, 200 × 100 units, become 53 × 27 pixels
constexpr QRect kArea(910, 490, 100, 100);

QImage& Surface() {
    static QImage surface = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    return surface;
}

// Moves a generated object to (x, y), grown kScale times about its top-left corner; a symbol's
// children, stored relative to that corner, grow with it.
class Placement {
public:
    Placement(Point from, int x, int y) : m_from(from), m_x(x), m_y(y) {}

    void apply(DrawObject& o) const {
        VisitGeometry(o, [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeometry>) {
                g.p1 = map(g.p1);
                g.p2 = map(g.p2);
            } else {
                g.box = {map(g.box.left, g.box.top).x, map(g.box.left, g.box.top).y,
                         map(g.box.right, g.box.bottom).x, map(g.box.right, g.box.bottom).y};
            }
            if constexpr (std::is_same_v<G, ArcGeometry>) {
                g.start = map(g.start);
                g.end = map(g.end);
            } else if constexpr (std::is_same_v<G, PointListGeometry>) {
                for (Point& p : g.points) {
                    p = map(p);
                }
            } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
                for (DrawObject& child : g.children) {
                    Placement({0, 0}, 0, 0).apply(child);
                }
            }
        });
    }

private:
    Point map(Point p) const { return map(p.x, p.y); }
    Point map(int x, int y) const {
        return {static_cast<std::int16_t>(m_x + (x - m_from.x) * kScale),
                static_cast<std::int16_t>(m_y + (y - m_from.y) * kScale)};
    }

    Point m_from;
    int m_x, m_y;
};

// A picture of its own for every metafile object: a hatched rectangle and an ellipse in
// 1000 × 500 units of an anisotropic mapping, played into the object's box.
std::vector<std::uint8_t> PictureBytes() {
    using namespace quillet::testing;
    return MetafileBuilder(2)
        .add(kSetMapMode, P({8}))
        .add(kSetWindowExt, P({500, 1000}))
        .add(kCreatePenIndirect, Params().w(0).w(1).w(0).d(ColorRef(0, 0, 160)))
        .add(kCreateBrushIndirect, Params().w(2).d(ColorRef(200, 0, 0)).w(5))
        .add(kSelectObject, P({0}))
        .add(kSelectObject, P({1}))
        .add(kRectangle, P({450, 950, 50, 50}))
        .add(kEllipse, P({400, 700, 100, 300}))
        .bytes();
}

// FillMixed's objects all lie on one diagonal and are too small to show text: each is grown and
// moved to a random place on the visible area. Every Line of the second kind in FillMixed's
// cycle gets arrowheads; nothing is selected, so no handles are drawn.
void Spread(DrawingDocument& document) {
    std::minstd_rand random(1);
    const int right = kWidth * 15 - 200 * kScale;
    const int bottom = kHeight * 15 - 100 * kScale;
    const std::vector<std::uint8_t> picture = PictureBytes();
    std::size_t i = 0;
    for (DrawObject& o : document.objects) {
        const Rect box = o.storedBox();
        const int x = static_cast<int>(random() % static_cast<unsigned>(right));
        const int y = static_cast<int>(random() % static_cast<unsigned>(bottom));
        Placement({std::min(box.left, box.right), std::min(box.top, box.bottom)}, x, y).apply(o);
        if (o.type == ObjectType::Line && i % 17 == 12) {
            o.lineEndings = 7;
        }
        if (auto* g = o.tryAs<MetafileGeometry>()) {
            g->picture.mappingMode = 8;
            g->picture.bits = picture;
        }
        o.selected = 0;
        ++i;
    }
}

class Drawing {
public:
    explicit Drawing(std::size_t n) {
        shared.openDocuments.add(*doc);
        doc->rulerShown = 0;
        bench::FillMixed(*doc, n);
        Spread(*doc);
        realisedStyles = realiser.liveCount();
        baseline = bench::PainterBaseline::Capture([&](platform::Dc& dc) { paint(dc, std::nullopt); });
    }
    ~Drawing() {
        FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }

    void paint(platform::Dc& dc, const std::optional<Rect>& filter) const {
        const render::RenderContext context(*doc, render::ViewMapping::of(*doc, 96, 96), values);
        render::PaintObjectList(context, dc, 0, 0, render::RenderMode::Screen, doc->objects, filter);
    }
    // The logical rectangle of a device area, as a paint message's filter.
    Rect filterOf(const QRect& area) const {
        const auto m = render::ViewMapping::of(*doc, 96, 96);
        const Point a = m.DeviceToLogical(area.left(), area.top());
        const Point b = m.DeviceToLogical(area.right() + 1, area.bottom() + 1);
        return {a.x, a.y, b.x, b.y};
    }

    platform::QtStyleRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};
    std::size_t realisedStyles = 0;
    bench::PainterBaseline baseline;
};

std::map<std::size_t, std::unique_ptr<Drawing>>& Drawings() {
    static std::map<std::size_t, std::unique_ptr<Drawing>> drawings;
    return drawings;
}

Drawing& DrawingOf(const benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto& slot = Drawings()[n];
    if (!slot) {
        slot = std::make_unique<Drawing>(n);
    }
    return *slot;
}

bool Check(benchmark::State& state, const Drawing& d) {
    if (d.baseline.unsupported() != 0) {
        state.SkipWithError("the baseline cannot replay some of the primitives");
        return false;
    }
    return true;
}

void BM_PaintObjectList(benchmark::State& state) {
    Drawing& d = DrawingOf(state);
    if (!Check(state, d)) {
        return;
    }
    for (auto _ : state) {
        platform::RasterDc dc(Surface());
        d.paint(dc, std::nullopt);
    }
    // Painting realises nothing: every style was made once, when the drawing was built.
    if (d.realiser.liveCount() != d.realisedStyles) {
        state.SkipWithError("painting realised styles");
    }
    state.counters["objects"] = static_cast<double>(d.doc->objects.size());
    state.counters["styles"] = static_cast<double>(d.realisedStyles);
}

void BM_QPainter(benchmark::State& state) {
    Drawing& d = DrawingOf(state);
    if (!Check(state, d)) {
        return;
    }
    for (auto _ : state) {
        d.baseline.paint(Surface());
    }
    state.counters["primitives"] = static_cast<double>(d.baseline.primitiveCount());
    state.counters["styles"] = static_cast<double>(d.baseline.styleCount());
}

void Repaint(benchmark::State& state, bool filtered) {
    Drawing& d = DrawingOf(state);
    const Rect filter = d.filterOf(kArea);
    for (auto _ : state) {
        platform::RasterDc dc(Surface());
        dc.setClipLimit(QRegion(kArea));
        d.paint(dc, filtered ? std::optional<Rect>(filter) : std::nullopt);
    }
}

void BM_RecordMetafile(benchmark::State& state) {
    Drawing& d = DrawingOf(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        platform::MetafileDc dc;
        d.paint(dc, std::nullopt);
        auto recorded = dc.finish();
        if (!recorded.ok()) {
            state.SkipWithError(recorded.error().c_str());
            return;
        }
        bytes = recorded.value().size();
        benchmark::DoNotOptimize(recorded.value().data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_RepaintArea(benchmark::State& state) {
    Repaint(state, true);
}
void BM_RepaintAreaClipOnly(benchmark::State& state) {
    Repaint(state, false);
}

BENCHMARK(BM_PaintObjectList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainter)->Arg(1000)->Arg(10000)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordMetafile)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintArea)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAreaClipOnly)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// Collects the real time of each run and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            m_times[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& paint = m_times["BM_PaintObjectList"];
        const auto& painter = m_times["BM_QPainter"];
        std::printf("\nPaintObjectList / the same primitives drawn straight with QPainter "
                    "(goal: at most 1.5 at 100000):\n");
        for (const auto& [n, t] : paint) {
            const auto other = painter.find(n);
            if (other == painter.end() || other->second <= 0) {
                continue;
            }
            const double ratio = t / other->second;
            std::printf("  %6ld objects  %9.2f ms / %9.2f ms = %5.2f%s\n", n, t, other->second, ratio,
                        n == 100000 ? (ratio <= 1.5 ? "  ok" : "  OVER THE GOAL") : "");
        }
        const auto full = paint.find(100000);
        const auto recorded = m_times["BM_RecordMetafile"].find(100000);
        if (full != paint.end() && recorded != m_times["BM_RecordMetafile"].end() && full->second > 0) {
            const double ratio = recorded->second / full->second;
            std::printf("\nrecording 100000 objects as a metafile / rasterising them (goal: below 1):\n"
                        "  %.2f ms / %.2f ms = %.2f%s\n",
                        recorded->second, full->second, ratio, ratio < 1.0 ? "  ok" : "  OVER THE GOAL");
        }
        const auto area = m_times["BM_RepaintArea"].find(100000);
        const auto clipOnly = m_times["BM_RepaintAreaClipOnly"].find(100000);
        if (full != paint.end() && area != m_times["BM_RepaintArea"].end() && area->second > 0) {
            std::printf("\nrepainting a 100 x 100 area of 100000 objects with the paint filter:\n"
                        "  full paint %.2f ms, area %.3f ms: %.0f times cheaper\n",
                        full->second, area->second, full->second / area->second);
            if (clipOnly != m_times["BM_RepaintAreaClipOnly"].end()) {
                std::printf("  the same area clipped but unfiltered: %.2f ms\n", clipOnly->second);
            }
        }
    }

private:
    std::map<std::string, std::map<long, double>> m_times;
};

// Paints each drawing that was benchmarked both ways onto white surfaces of its own and prints how
// much of the two pictures differs, as evidence that the baseline draws the same picture.
void ComparePictures() {
    if (!Drawings().empty()) {
        std::printf("\nthe two pictures (pixels not white / pixels that differ, of the surface):\n");
    }
    for (const auto& [n, d] : Drawings()) {
        QImage ours(kWidth, kHeight, QImage::Format_RGB32);
        QImage theirs(kWidth, kHeight, QImage::Format_RGB32);
        ours.fill(Qt::white);
        theirs.fill(Qt::white);
        {
            platform::RasterDc dc(ours);
            d->paint(dc, std::nullopt);
        }
        d->baseline.paint(theirs);
        long long paintedOurs = 0, paintedTheirs = 0, differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                paintedOurs += (a[x] & 0xFFFFFFu) != 0xFFFFFFu;
                paintedTheirs += (b[x] & 0xFFFFFFu) != 0xFFFFFFu;
                differing += a[x] != b[x];
            }
        }
        const auto percent = [](long long pixels) {
            return 100.0 * static_cast<double>(pixels) / (kWidth * kHeight);
        };
        std::printf("  %6zu objects  PaintObjectList %5.1f%%, QPainter %5.1f%%, differing %5.1f%%\n", n,
                    percent(paintedOurs), percent(paintedTheirs), percent(differing));
        if (const char* dir = std::getenv("RENDER_BENCH_PICTURES")) {
            ours.save(QString("%1/render-%2.png").arg(dir).arg(n));
            theirs.save(QString("%1/qpainter-%2.png").arg(dir).arg(n));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ComparePictures();
    Drawings().clear();
    return 0;
}
