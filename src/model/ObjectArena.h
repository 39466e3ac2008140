#pragma once
// Storage that keeps objects made one after another next to each other in memory, in the order
// they were made, and their geometry blocks next to each other in the same order, apart from the
// objects. A file or stream read makes its objects in list order through one arena, so a walk
// over the list reads memory front to back instead of hopping between heap nodes, and a walk that
// reads only the objects' own fields (the selected flag, the group, a line's or a box's bounds)
// reads 48 bytes an object, not the blocks of texts, point lists and symbols between them.
//
// The arena hands out places in blocks of growing size, one run of blocks for the objects and one
// for the geometry blocks. Each object and geometry block knows its arena block, and an arena
// block is freed with the last of them, whichever lists hold the objects by then, so the arena may
// be destroyed while its objects live on. A freed place is not reused: the memory of an arena
// block comes back when all of its objects are gone (a later read fills fresh blocks).

#include "model/ObjectPtr.h"

#include <cstddef>

namespace quillet::model {

class Allocator;

class ObjectArena {
public:
    ObjectArena() = default;
    // An arena whose blocks come from the allocator (null: plainly).
    explicit ObjectArena(Allocator* blocks) : m_blocks(blocks) {}
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // A new object of the type, as MakeObject makes it, placed after the objects the arena made
    // before, its geometry block after the blocks made before; throws std::bad_alloc.
    ObjectPtr make(ObjectType type);

    // Memory for a geometry block of the given size (at most 8-byte aligned), placed after the
    // blocks the arena handed out before; throws std::bad_alloc. Freed by FreeGeometryMemory.
    void* geometryMemory(std::size_t bytes);

private:
    friend struct ObjectDeleter;
    friend void FreeGeometryMemory(void* memory) noexcept;
    struct Block;
    // One run of blocks: the block being filled and the size of the next.
    struct Run {
        Block* block = nullptr;
        std::size_t nextBlockBytes = 0;
    };
    std::byte* take(Run& run, std::size_t bytes, std::size_t& offset);
    void startBlock(Run& run, std::size_t atLeast);

    Allocator* m_blocks = nullptr;
    Run m_objects;
    Run m_geometry;
};

// Memory of its own for a geometry block of the given size; throws std::bad_alloc.
void* GeometryMemory(std::size_t bytes, ObjectArena* arena);
// Frees memory from GeometryMemory or ObjectArena::geometryMemory.
void FreeGeometryMemory(void* memory) noexcept;

} // namespace quillet::model
