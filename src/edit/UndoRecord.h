#pragma once
// The one undo record of a drawing view: a kind and a snapshot of objects in the object-stream
// form (a 6-byte header: the undone word and the 32-bit total length, then the stream).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillet::edit {

enum class UndoKind : std::uint16_t { None = 0, Created = 1, Deleted = 2, Pasted = 3, Changed = 4 };

struct UndoRecord {
    UndoKind kind = UndoKind::None;
    std::vector<std::uint8_t> buffer; // empty when there is none
    // The number of objects in the buffer's stream when a snapshot of the selection made it; 0
    // when it is not known (a created object's record).
    std::size_t objects = 0;
    // The storage of the buffer an Undo of a change read last, kept for the next snapshot so that
    // swapping the two makes no new buffer; empty otherwise.
    std::vector<std::uint8_t> spare;
};

} // namespace quillet::edit
