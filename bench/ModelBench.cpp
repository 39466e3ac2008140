// Model benchmarks at 10,000 and 100,000 mixed objects (libraries: 100 objects to a symbol). The file
// benchmarks run a plain copy of the same number of bytes beside them as the baseline; after the run the
// program prints, for each benchmark, the ratio of its 100,000-object time to its 10,000-object time (linear
// = 10).

#include "GeneratedDrawing.h"
#include "RatioReporter.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingFile.h"
#include "model/GroupNumbers.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace quillet::model;

namespace {

// A filled document with its own style tables, registered as open for as long as the fixture
// lives. The members are declared in the order they depend on each other: shared uses realiser and
// doc uses shared, so destruction in reverse order keeps each one's support alive.
struct Fixture {
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    explicit Fixture(std::size_t n, std::size_t groups = 0) {
        shared.openDocuments.add(*doc);
        quillet::bench::FillMixed(*doc, n, groups);
    }
    ~Fixture() { shared.openDocuments.remove(*doc); }
    // Serialises the drawing into a new buffer on each call. The read benchmark takes its input
    // from this once, outside the loop, while the write benchmark times the call itself, growth of
    // the buffer included.
    std::vector<std::uint8_t> file() const {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteDrawing(out, *doc);
        return bytes;
    }
};

std::size_t Count(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// Each round reads into a new document that shares the fixture's style tables. The document is
// registered before the read and must be removed before it is destroyed at the end of the round.
// Creating and destroying it count in the time.
void BM_ReadDrawing(benchmark::State& state) {
    Fixture f(Count(state));
    const auto bytes = f.file();
    for (auto _ : state) {
        auto doc = NewDrawingDocument(f.shared);
        f.shared.openDocuments.add(*doc);
        ByteReader in(bytes);
        benchmark::DoNotOptimize(ReadDrawing(in, *doc));
        f.shared.openDocuments.remove(*doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_WriteDrawing(benchmark::State& state) {
    Fixture f(Count(state));
    // Kept outside the loop because the buffer is gone after each round, while the byte rate is
    // set after the last one.
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = f.file();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The baseline of the two file benchmarks: copying the file's bytes into a fresh buffer.
void BM_CopyFileBytes(benchmark::State& state) {
    Fixture f(Count(state));
    const auto bytes = f.file();
    for (auto _ : state) {
        // The vector is zeroed on construction, so the baseline covers allocation and clearing as
        // well as the copy.
        std::vector<std::uint8_t> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Takes the object list through memory and back, without the rest of a drawing file. The buffer is
// reserved from SerializedSize before writing, so that growing it does not weigh on the time. The
// list read back is not put into the document; it is destroyed at the end of each round, within
// the timing.
void BM_StreamWriteRead(benchmark::State& state) {
    Fixture f(Count(state));
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(SerializedSize(f.doc->objects));
        ByteWriter out(bytes);
        WriteObjectStream(out, *f.doc, true, 0, 0, f.doc->objects);
        ByteReader in(bytes);
        auto list = ReadObjectStream(in, *f.doc, {1});
        benchmark::DoNotOptimize(list.ok());
    }
}

// The document is not rebuilt between rounds, so each round works on the tables as the one before
// left them.
void BM_ReclaimAll(benchmark::State& state) {
    Fixture f(Count(state));
    for (auto _ : state) {
        ReclaimFonts(*f.doc);
        ReclaimBrushes(*f.doc);
        ReclaimPens(*f.doc);
    }
}

// The deletion uses up its input, so every round needs a new fixture, built with the clock
// stopped. FillMixed selects every object, which makes this a deletion of the whole drawing.
void BM_DeleteAllSelected(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Fixture>(Count(state));
        quillet::bench::NullView view(*f->doc);
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeleteSelectedObjects(view));
        state.PauseTiming();
        // Destroys the fixture while the clock is stopped; left to the end of the scope, its
        // destruction would be timed. The view still refers to the document but does not touch it
        // again.
        f.reset();
        state.ResumeTiming();
    }
}

void BM_UnusedGroupNumber(benchmark::State& state) {
    // The number of groups stays at 10000 for both sizes: with 10000 objects each has a number of
    // its own, with 100000 ten objects share each number.
    Fixture f(Count(state), 10000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnusedGroupNumber(*f.doc));
    }
}

// A library of n objects in all, 100 to a symbol.
struct LibraryFixture {
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<LibraryDocument> library = NewLibrary(shared);
    // A new library already has a current symbol, so the first hundred objects go there and
    // AddSymbol is called only from the second pass on. Each pass fills currentSymbol(), which
    // therefore has to be the symbol just added. 10000 objects make 100 symbols; an n that is not
    // a multiple of 100 is rounded up, 250 becoming 300.
    explicit LibraryFixture(std::size_t n) {
        constexpr std::size_t kPerSymbol = 100;
        for (std::size_t made = 0; made < n; made += kPerSymbol) {
            if (made > 0) {
                AddSymbol(*library, shared);
            }
            quillet::bench::FillMixed(*library->currentSymbol().drawing, kPerSymbol);
        }
    }
    std::vector<std::uint8_t> file() const {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteLibrary(out, *library);
        return bytes;
    }
};

void BM_ReadLibrary(benchmark::State& state) {
    LibraryFixture f(Count(state));
    const auto bytes = f.file();
    for (auto _ : state) {
        ByteReader in(bytes);
        // The result is a temporary, so whatever it holds is destroyed within this statement and
        // counts in the time.
        benchmark::DoNotOptimize(ReadLibrary(in, f.shared).ok());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_WriteLibrary(benchmark::State& state) {
    LibraryFixture f(Count(state));
    for (auto _ : state) {
        const auto bytes = f.file();
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The baseline of the two library benchmarks: copying the library file's bytes.
void BM_CopyLibraryBytes(benchmark::State& state) {
    LibraryFixture f(Count(state));
    const auto bytes = f.file();
    for (auto _ : state) {
        std::vector<std::uint8_t> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Expands to calls chained onto the registration that BENCHMARK returns, so it must follow the
// macro directly, before the semicolon. The size 100000 has to stay in the list: compare fetches
// the times under that key with at(), which throws when the key is absent.
#define QUILLET_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CopyFileBytes) QUILLET_SIZES;
BENCHMARK(BM_ReadDrawing) QUILLET_SIZES;
BENCHMARK(BM_WriteDrawing) QUILLET_SIZES;
BENCHMARK(BM_StreamWriteRead) QUILLET_SIZES;
BENCHMARK(BM_ReclaimAll) QUILLET_SIZES;
BENCHMARK(BM_DeleteAllSelected) QUILLET_SIZES;
BENCHMARK(BM_UnusedGroupNumber) QUILLET_SIZES;
BENCHMARK(BM_CopyLibraryBytes) QUILLET_SIZES;
BENCHMARK(BM_ReadLibrary) QUILLET_SIZES;
BENCHMARK(BM_WriteLibrary) QUILLET_SIZES;

// The ratios, and the two file benchmarks against a plain copy of the file.
class ModelRatioReporter final : public quillet::bench::RatioReporter {
protected:
    void printExtra() override {
        compare("BM_CopyFileBytes", {"BM_ReadDrawing", "BM_WriteDrawing"});
        compare("BM_CopyLibraryBytes", {"BM_ReadLibrary", "BM_WriteLibrary"});
    }

private:
    // Prints how many times longer each named benchmark took than the baseline: a read of 85 ms
    // against a copy of 10 ms prints 8.5. A baseline or benchmark that a filter left out of the
    // run is passed over without a line. The names must match the registered functions exactly.
    void compare(const char* baseline, std::initializer_list<const char*> names) {
        const auto copy = times().find(baseline);
        for (const char* name : names) {
            const auto it = times().find(name);
            if (copy != times().end() && it != times().end()) {
                std::printf("  %-22s %6.1f times a plain copy of the file at 100000 objects\n", name,
                            it->second.at("100000") / copy->second.at("100000"));
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own options, such as the filter, out of argv, so it has to come before
    // the run. The reporter passed below then replaces the default console one.
    benchmark::Initialize(&argc, argv);
    ModelRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
