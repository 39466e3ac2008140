// Editing benchmarks at 10,000 and 100,000 mixed objects: plain reads of the objects' memory as
// the baseline, a marquee that takes every object, a
// group move of the whole selection, one Shift-click, Clear of everything and the Undo of that,
// the Undo of a move of everything (every Undo after the first, and the first alone),
// Copy of everything (the objects' block), a Paste of it that replaces everything and the Undo of
// that Paste, Bring To
// Front and Send To Back of half the objects, and Rotate Right of everything.
// After the run the program prints, for each, the ratio of its 100,000-object time to its
// 10,000-object time (linear = 10; the bound is 15).

#include "EditFixture.h"
#include "RatioReporter.h"
#include "edit/ArrangeOrder.h"
#include "edit/Clipboard.h"
#include "edit/ObjectInsertion.h"
#include "edit/Selection.h"
#include "edit/TransformSelection.h"
#include "edit/Undo.h"

#include <benchmark/benchmark.h>

using namespace quillet::model;
using namespace quillet::edit;
using quillet::bench::EditFixture;
using quillet::bench::MemoryClipboard;
using quillet::bench::NoPicture;

namespace {

std::size_t Count(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// The baseline the walks are judged against: a plain read, in list order, of one word of each
// object and one of its geometry block (the object's own for a line, box or arc), the memory a
// walk over the objects' flags and bounds touches, with nothing else done.
void BM_PlainRead(benchmark::State& state) {
    EditFixture f(Count(state));
    for (auto _ : state) {
        int sum = 0;
        for (const DrawObject& o : f.doc->objects) {
            sum += o.selected + o.storedBox().left;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The same for a walk that reads only the objects' own fields (a deselection, Clear): one word of
// each object.
void BM_PlainReadObjects(benchmark::State& state) {
    EditFixture f(Count(state));
    for (auto _ : state) {
        int sum = 0;
        for (const DrawObject& o : f.doc->objects) {
            sum += o.selected;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The press on empty space deselects; the release selects every object the rectangle touches.
void BM_MarqueeSelectAll(benchmark::State& state) {
    EditFixture f(Count(state));
    const Rect marquee{0, 0, 15840, 15840};
    for (auto _ : state) {
        quillet::bench::MarqueeSelect(f.view, marquee);
        benchmark::DoNotOptimize(f.doc->selectionBounds);
    }
}

// The release of a group move: every selected object by the same offset (there and back).
void BM_GroupMoveAll(benchmark::State& state) {
    EditFixture f(Count(state));
    int d = 90;
    for (auto _ : state) {
        quillet::bench::MoveSelection(f.view, d);
        d = -d;
    }
}

// A Shift-click on one object of a drawing where everything is selected: off, then on again.
void BM_ShiftClick(benchmark::State& state) {
    EditFixture f(Count(state));
    DrawObject& middle = f.doc->objects.at(Count(state) / 2);
    for (auto _ : state) {
        SetSelectedWithGroup(f.view, middle, false);
        SetSelectedWithGroup(f.view, middle, true);
    }
}

// Clear of the whole selection (with its undo snapshot); the Undo between runs is not timed.
void BM_ClearAll(benchmark::State& state) {
    EditFixture f(Count(state));
    for (auto _ : state) {
        ClearSelection(f.view);
        state.PauseTiming();
        UndoCommand(f.view);
        state.ResumeTiming();
    }
}

// Undo of a Clear of everything: every object read back in front, selected.
void BM_UndoClearAll(benchmark::State& state) {
    EditFixture f(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        ClearSelection(f.view);
        state.ResumeTiming();
        UndoCommand(f.view);
    }
    if (f.doc->objects.size() != Count(state) || CountSelected(*f.doc) != Count(state)) {
        state.SkipWithError("the undo did not restore every object");
    }
}

// Undo of a group move of everything: the objects as they were read back in place of the moved
// ones (each Undo swaps the two, so every round undoes the one before).
void BM_UndoMoveAll(benchmark::State& state) {
    EditFixture f(Count(state));
    RecordChanged(f.view);
    quillet::bench::MoveSelection(f.view, 90);
    for (auto _ : state) {
        UndoCommand(f.view);
    }
    if (f.doc->objects.size() != Count(state) || CountSelected(*f.doc) != Count(state)) {
        state.SkipWithError("the undo did not restore every object");
    }
}

// The first Undo after a group move of everything, with no earlier record (the record and the
// move are not timed).
void BM_UndoMoveOnce(benchmark::State& state) {
    EditFixture f(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        DiscardUndo(f.view);
        RecordChanged(f.view);
        quillet::bench::MoveSelection(f.view, 90);
        state.ResumeTiming();
        UndoCommand(f.view);
    }
    if (f.doc->objects.size() != Count(state) || CountSelected(*f.doc) != Count(state)) {
        state.SkipWithError("the undo did not restore every object");
    }
}

// Copy of every object: its count, stream and bounds.
void BM_CopyAll(benchmark::State& state) {
    EditFixture f(Count(state));
    MemoryClipboard clipboard;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CopySelection(f.view, NoPicture(*f.doc), clipboard));
    }
}

// Paste of every object over the selection of all of them: the undo snapshot, the deletion, the
// read, the group numbers, the centring and the reclaims.
void BM_PasteAll(benchmark::State& state) {
    EditFixture f(Count(state));
    MemoryClipboard clipboard;
    CopySelection(f.view, NoPicture(*f.doc), clipboard);
    for (auto _ : state) {
        PasteClipboard(f.view, NoPicture(*f.doc), clipboard);
    }
    if (f.doc->objects.size() != Count(state) || CountSelected(*f.doc) != Count(state)) {
        state.SkipWithError("the paste did not replace every object");
    }
}

// Undo of a Paste of everything: the objects before the paste read back in place of the pasted
// ones (each Undo swaps the two, so every round undoes the one before).
void BM_UndoPasteAll(benchmark::State& state) {
    EditFixture f(Count(state));
    MemoryClipboard clipboard;
    CopySelection(f.view, NoPicture(*f.doc), clipboard);
    PasteClipboard(f.view, NoPicture(*f.doc), clipboard);
    for (auto _ : state) {
        UndoCommand(f.view);
    }
    if (f.doc->objects.size() != Count(state) || CountSelected(*f.doc) != Count(state)) {
        state.SkipWithError("the undo did not restore every object");
    }
}

// Bring To Front of every other object (half the drawing), then Send To Back of the same ones.
void BM_BringHalfToFront(benchmark::State& state) {
    EditFixture f(Count(state));
    DeselectAll(f.view);
    SelectionBatch batch(f.view);
    bool take = true;
    for (DrawObject& o : f.doc->objects) {
        batch.set(o, take);
        take = !take;
    }
    batch.finish();
    for (auto _ : state) {
        BringToFront(f.view);
        SendToBack(f.view);
    }
}

// Rotate Right of every object with its undo snapshot (four turns bring them back).
void BM_RotateAll(benchmark::State& state) {
    EditFixture f(Count(state));
    for (auto _ : state) {
        RotateRight(f.view);
    }
}

#define QUILLET_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PlainRead) QUILLET_SIZES;
BENCHMARK(BM_PlainReadObjects) QUILLET_SIZES;
BENCHMARK(BM_MarqueeSelectAll) QUILLET_SIZES;
BENCHMARK(BM_GroupMoveAll) QUILLET_SIZES;
BENCHMARK(BM_ShiftClick) QUILLET_SIZES;
BENCHMARK(BM_ClearAll) QUILLET_SIZES;
BENCHMARK(BM_UndoClearAll) QUILLET_SIZES;
BENCHMARK(BM_UndoMoveAll) QUILLET_SIZES;
BENCHMARK(BM_UndoMoveOnce) QUILLET_SIZES;
BENCHMARK(BM_CopyAll) QUILLET_SIZES;
BENCHMARK(BM_PasteAll) QUILLET_SIZES;
BENCHMARK(BM_UndoPasteAll) QUILLET_SIZES;
BENCHMARK(BM_BringHalfToFront) QUILLET_SIZES;
BENCHMARK(BM_RotateAll) QUILLET_SIZES;

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    quillet::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
