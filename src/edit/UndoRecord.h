#pragma once
// The one undo record of a drawing view: a kind and either a snapshot of objects in the
// object-stream form (a 6-byte header: the undone word and the 32-bit total length, then the
// stream) or, for a Paste, a Clear or a change once undone, the objects it took out themselves (a
// Clear's with the header alone, for its undone word).

#include "model/HeldStyles.h"
#include "model/ObjectList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillet::edit {

enum class UndoKind : std::uint16_t { None = 0, Created = 1, Deleted = 2, Pasted = 3, Changed = 4 };

// Objects taken out of the drawing, front to back, with their styles noted by value (the
// drawing's tables may reclaim or reuse their entries meanwhile). Undo puts them back in front
// of the others and holds those it takes out in their place.
struct HeldObjects {
    model::ObjectList objects;
    model::HeldStyles styles;
};

struct UndoRecord {
    UndoKind kind = UndoKind::None;
    std::vector<std::uint8_t> buffer; // empty when there is none
    // The number of objects in the buffer's stream when a snapshot of the selection made it; 0
    // when it is not known (a created object's record).
    std::size_t objects = 0;
    // The storage of the buffer an Undo read last, kept for the next snapshot so that it makes no
    // new buffer; empty otherwise.
    std::vector<std::uint8_t> spare;
    // The objects a Paste replaced (after an Undo, those it pasted), a Clear took out (empty after
    // its Undo) or an Undo of a change took out (after the next, those it brought back), in place
    // of a stream; null when the record holds a stream.
    std::unique_ptr<HeldObjects> held;
    // For a change's record, the objects the record it replaced held, no longer wanted: the first
    // Undo reads the stream over their nodes and buffers instead of freeing them and making new
    // ones (those left over stay here); empty otherwise.
    model::ObjectList unwanted;
};

} // namespace quillet::edit
