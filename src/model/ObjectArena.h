#pragma once
// Storage that keeps objects made one after another next to each other in memory, in the order
// they were made. A file or stream read makes its objects in list order through one arena, so a
// walk over the list reads memory front to back instead of hopping between heap nodes.
//
// The arena hands out places in blocks of growing size. Each object knows its block, and a block
// is freed with the last of its objects, whichever lists hold them by then, so the arena may be
// destroyed while its objects live on. A freed object's place is not reused: the memory of a
// block comes back when all of its objects are gone (a later read fills fresh blocks).

#include "model/ObjectPtr.h"

#include <cstddef>

namespace quillet::model {

class ObjectArena {
public:
    ObjectArena() = default;
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // A new object of the type, as MakeObject makes it, placed after the one made before; throws
    // std::bad_alloc.
    ObjectPtr make(ObjectType type);

private:
    friend struct ObjectDeleter;
    struct Block;
    void startBlock();

    Block* m_block = nullptr;
    std::size_t m_nextBlockBytes = 0;
};

} // namespace quillet::model
