// One editing operation at a given size, for counting instructions under callgrind
// (bench/edit_instruction_ratios.sh): edit_counts OP N RUN, where RUN 0 only builds the drawing.
// OP: marquee, move, click, clear, undo, undomove, redomove (the Undo after that), front (Bring To Front of
// half the objects), rotate, copy, paste (of everything over everything), repaste (a paste over a paste),
// undopaste.

#include "EditFixture.h"
#include "edit/ArrangeOrder.h"
#include "edit/Clipboard.h"
#include "edit/ObjectInsertion.h"
#include "edit/TransformSelection.h"
#include "edit/Undo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(
            stderr,
            "usage: edit_counts "
            "marquee|move|click|clear|undo|undomove|redomove|front|rotate|copy|paste|repaste|undopaste N "
            "RUN\n");
        return 2;
    }
    const std::string op = argv[1];
    const std::size_t n = std::strtoul(argv[2], nullptr, 10);
    const bool run = std::string(argv[3]) != "0";
    quillet::bench::EditFixture f(n);
    quillet::bench::MemoryClipboard clipboard;
    const auto state = quillet::bench::NoPicture(*f.doc);
    if (op == "undo") {
        quillet::edit::ClearSelection(f.view); // part of the setup
    } else if (op == "undomove" || op == "redomove") {
        quillet::edit::RecordChanged(f.view); // the setup: everything moved
        quillet::bench::MoveSelection(f.view, 90);
        if (op == "redomove") {
            quillet::edit::UndoCommand(f.view); // and the move undone
        }
    } else if (op == "paste") {
        quillet::edit::CopySelection(f.view, state, clipboard); // the setup: everything copied
    } else if (op == "undopaste" || op == "repaste") {
        quillet::edit::CopySelection(f.view, state, clipboard); // the setup: everything pasted
        quillet::edit::PasteClipboard(f.view, state, clipboard);
    } else if (op == "front") {
        quillet::edit::DeselectAll(f.view); // the setup: every other object selected
        quillet::edit::SelectionBatch batch(f.view);
        bool take = true;
        for (quillet::model::DrawObject& o : f.doc->objects) {
            batch.set(o, take);
            take = !take;
        }
    }
    if (!run) {
        return 0;
    }
    if (op == "marquee") {
        quillet::bench::MarqueeSelect(f.view, {0, 0, 15840, 15840});
    } else if (op == "move") {
        quillet::bench::MoveSelection(f.view, 90);
    } else if (op == "click") {
        quillet::model::DrawObject& middle = f.doc->objects.at(n / 2);
        quillet::edit::SetSelectedWithGroup(f.view, middle, false);
        quillet::edit::SetSelectedWithGroup(f.view, middle, true);
    } else if (op == "clear") {
        quillet::edit::ClearSelection(f.view);
    } else if (op == "undo" || op == "undomove" || op == "redomove" || op == "undopaste") {
        quillet::edit::UndoCommand(f.view);
    } else if (op == "front") {
        quillet::edit::BringToFront(f.view);
    } else if (op == "rotate") {
        quillet::edit::RotateRight(f.view);
    } else if (op == "copy") {
        quillet::edit::CopySelection(f.view, state, clipboard);
    } else if (op == "paste" || op == "repaste") {
        quillet::edit::PasteClipboard(f.view, state, clipboard);
    } else {
        std::fprintf(stderr, "unknown operation %s\n", op.c_str());
        return 2;
    }
    return 0;
}
