#pragma once
// Where the operations that must survive exhausted memory get their memory: the objects the
// tools make, the buffers Undo keeps and the arena blocks of the objects an Undo reads back. A
// view hands its operations one allocator (see edit::EditView): the program's allocates plainly;
// a test's can refuse, which is how the out-of-memory paths are reached. A refusal is reported as
// exhausted memory is, by throwing std::bad_alloc; the caller catches it and goes on without the
// memory.

#include "model/ObjectPtr.h"
#include "model/ObjectType.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillet::model {

class DrawObject;

class Allocator {
public:
    virtual ~Allocator() = default;
    // A new object of the type, without geometry values; throws std::bad_alloc.
    virtual ObjectPtr newObject(ObjectType type) = 0;
    // An empty buffer with room for bytes; throws std::bad_alloc.
    virtual std::vector<std::uint8_t> newBuffer(std::size_t bytes) = 0;
    // Memory of the size for a block of an ObjectArena, freed with ::operator delete; throws
    // std::bad_alloc.
    virtual void* newArenaBlock(std::size_t bytes) = 0;
};

// The program's allocator: it refuses only when memory runs out. It holds no state, so every
// view may share it.
Allocator& PlainAllocator();

} // namespace quillet::model
