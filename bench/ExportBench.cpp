// Export benchmarks: the mixed drawing of 10,000 and 100,000 objects written to each export
// format, files included, and the scaling of each (linear = 10). The PNG export of the same
// drawing (the page rendered at 96 pixels per inch and encoded) is the reference the vector
// formats are held to: after the run the program prints the SVG and PDF times at 100,000 objects
// against it (bound: 5).

#include "GeneratedDrawing.h"
#include "RatioReporter.h"
#include "model/ObjectOperations.h"
#include "model/SafeSave.h"
#include "model/SharedStyles.h"
#include "output/BitmapExport.h"
#include "output/MetafileExport.h"
#include "output/PageImage.h"
#include "output/PdfExport.h"
#include "output/SvgExport.h"
#include "platform/QtStyleRealiser.h"
#include "render/RealiserStyleValues.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace quillet;

namespace {

// The drawing the exporters work on, together with the realiser and style tables it needs. It
// stays registered in shared.openDocuments from the start of the constructor until the destructor
// takes it out, so it must not outlive that registration.
class Drawing {
public:
    explicit Drawing(std::size_t n) {
        shared.openDocuments.add(*doc);
        doc->rulerShown = 0;
        bench::FillMixed(*doc, n);
    }
    // The body runs before any member is destroyed, so the objects are freed while the document,
    // its shared styles and the realiser still exist.
    ~Drawing() {
        model::FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }
    output::ExportSource source() const {
        return {*doc, render::ViewMapping::of(*doc, 96, 96), values, true};
    }

    // The order of these members matters: shared and values are built on realiser, and doc on
    // shared. Members are destroyed in reverse, so realiser goes last.
    platform::QtStyleRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> doc = model::NewDrawingDocument(shared);
    render::RealiserStyleValues values{realiser};
};

// Builds the drawing of a given size on first request and keeps it in a static map. The library
// may call a benchmark function several times while it settles the iteration count, and the cache
// spares those calls a rebuild. It also means that all the formats export the very same objects. A
// new key starts as a null pointer, which is what the test below detects.
Drawing& DrawingOf(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<Drawing>> drawings;
    auto& d = drawings[n];
    if (!d) {
        d = std::make_unique<Drawing>(n);
    }
    return *d;
}

// The name does not contain the object count, so the runs at both sizes write to the same path,
// one over the other.
std::string OutputPath(const char* name) {
    return (QDir::tempPath() + "/quillet-export-bench-" + QString::fromLatin1(name)).toStdString();
}

// The common body of the export benchmarks. The drawing is fetched and the path formed before the
// loop, so only the calls of write are timed. The callable returns a status that tests false on
// failure and then carries the message.
template <typename Export> void Run(benchmark::State& state, const char* file, Export&& write) {
    Drawing& d = DrawingOf(static_cast<std::size_t>(state.range(0)));
    const std::string path = OutputPath(file);
    for (auto _ : state) {
        const output::ExportStatus status = write(d, path);
        if (!status) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError(status.error().c_str());
            break;
        }
    }
    // EXPORT_BENCH_KEEP=1 leaves the files in the temporary directory to look at.
    if (std::getenv("EXPORT_BENCH_KEEP") == nullptr) {
        std::remove(path.c_str());
    }
}

// Times the whole way to a finished file: rendering the page, encoding it into memory, copying the
// bytes into a vector and writing that out. The vector exporters are compared with this sum, so a
// step moved out of the lambda would change the reference.
void BM_ExportPng(benchmark::State& state) {
    Run(state, "page.png", [](Drawing& d, const std::string& path) -> output::ExportStatus {
        const QImage image = output::RenderPageImage(*d.doc, d.realiser, 96);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        if (auto s = model::WriteFileAtomically(path, std::vector<std::uint8_t>(png.begin(), png.end()));
            !s) {
            return s.error().message;
        }
        return {};
    });
}
void BM_ExportMetafile(benchmark::State& state) {
    Run(state, "x.wmf",
        [](Drawing& d, const std::string& path) { return output::ExportMetafile(d.source(), path); });
}
void BM_ExportBitmap(benchmark::State& state) {
    Run(state, "x.bmp", [](Drawing& d, const std::string& path) {
        // The pixel size comes from PrepareExport for the same source, and this call lies inside
        // the timed part.
        const output::ExportArea area = output::PrepareExport(d.source());
        return output::ExportBitmap(d.source(), path, area.width, area.height, 24);
    });
}
void BM_ExportSvg(benchmark::State& state) {
    Run(state, "x.svg",
        [](Drawing& d, const std::string& path) { return output::ExportSvg(d.source(), path); });
}
void BM_ExportPdf(benchmark::State& state) {
    Run(state, "x.pdf", [](Drawing& d, const std::string& path) {
        return output::ExportPdf(*d.doc, d.realiser, true, output::kDefaultPageWidth,
                                 output::kDefaultPageHeight, path);
    });
}

// The sizes here reach Run through state.range(0). printExtra looks up the function names and the
// size 100000 as text, so a renamed benchmark or a changed size has to be changed there too.
BENCHMARK(BM_ExportPng)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportMetafile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBitmap)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSvg)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

class ExportReporter final : public bench::RatioReporter {
protected:
    void printExtra() override {
        const auto png = times().find("BM_ExportPng");
        // A run with a benchmark filter may leave out the PNG export, and then there is nothing to
        // compare with.
        if (png == times().end() || png->second.count("100000") == 0) {
            return;
        }
        const double reference = png->second.at("100000");
        std::printf("\nagainst the PNG export at 100000 objects (bound = 5):\n");
        for (const char* name : {"BM_ExportSvg", "BM_ExportPdf"}) {
            const auto it = times().find(name);
            if (it != times().end() && it->second.count("100000") != 0 && reference > 0) {
                const double ratio = it->second.at("100000") / reference;
                // The bound itself fails: with a PNG time of 400 ms, an SVG time of 1000 ms gives
                // 2.50 and "ok", while 2000 ms gives 5.00 and "TOO SLOW".
                std::printf("  %-22s %6.2f %s\n", name, ratio, ratio < 5.0 ? "ok" : "TOO SLOW");
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is constructed, so it must be set before
    // that. The offscreen platform needs no display; a value already in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ExportReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
