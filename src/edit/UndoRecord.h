#pragma once
// The one undo record of a drawing view: a kind and a snapshot of objects in the object-stream
// form (a 6-byte header: the undone word and the 32-bit total length, then the stream).

#include <cstdint>
#include <vector>

namespace quillet::edit {

enum class UndoKind : std::uint16_t { None = 0, Created = 1, Deleted = 2, Pasted = 3, Changed = 4 };

struct UndoRecord {
    UndoKind kind = UndoKind::None;
    std::vector<std::uint8_t> buffer; // empty when there is none
};

} // namespace quillet::edit
