#include "model/ObjectArena.h"

#include "model/Allocator.h"
#include "model/DrawObject.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace quillet::model {

namespace {

// The first block holds a few dozen objects (a paste of one object costs little); each further
// block of a read is twice as large, up to a quarter megabyte.
constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kLargestBlockBytes = 256 * 1024;
constexpr std::size_t kAlignment = 8;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

// What precedes a geometry block's memory: its distance from the start of its arena block (0
// for memory of its own) and its size with this header.
struct GeometryHeader {
    std::uint32_t offset;
    std::uint32_t bytes;
};
static_assert(sizeof(GeometryHeader) == kAlignment);
static_assert(alignof(DrawObject) <= kAlignment && sizeof(DrawObject) % kAlignment == 0);

} // namespace

// A block's header, followed by its places. live counts the block's objects and geometry blocks
// and, while an arena is filling it, the arena.
struct ObjectArena::Block {
    std::size_t live = 1;
    std::size_t bytes = 0;
    std::size_t used = 0;

    static constexpr std::size_t kFirstPlace = RoundUp(sizeof(std::size_t) * 3, kAlignment);

    std::byte* base() { return reinterpret_cast<std::byte*>(this); }

    static Block* create(std::size_t bytes, Allocator* allocator) {
        void* memory = allocator != nullptr ? allocator->newArenaBlock(bytes) : ::operator new(bytes);
        auto* block = new (memory) Block;
        block->bytes = bytes;
        block->used = kFirstPlace;
        // Places not yet handed out are off limits until they are.
        ASAN_POISON_MEMORY_REGION(block->base() + kFirstPlace, bytes - kFirstPlace);
        return block;
    }
    // A freed place stays off limits: a pointer that outlives its object is caught there.
    void release(std::byte* place, std::size_t placeBytes) noexcept {
        ASAN_POISON_MEMORY_REGION(place, placeBytes);
        release();
    }
    void release() noexcept {
        if (--live == 0) {
            ASAN_UNPOISON_MEMORY_REGION(base(), bytes);
            this->~Block();
            ::operator delete(static_cast<void*>(this));
        }
    }
};

void ObjectDeleter::operator()(DrawObject* object) const noexcept {
    const std::uint32_t offset = object->m_place.offset;
    if (offset == 0) {
        delete object;
        return;
    }
    std::byte* place = reinterpret_cast<std::byte*>(object);
    auto* block = reinterpret_cast<ObjectArena::Block*>(place - offset);
    object->~DrawObject();
    block->release(place, sizeof(DrawObject));
}

ObjectPtr MakeObject(ObjectType type) {
    return ObjectPtr(new DrawObject(type));
}

ObjectArena::~ObjectArena() {
    for (const Run* run : {&m_objects, &m_geometry}) {
        if (run->block != nullptr) {
            run->block->release();
        }
    }
}

void ObjectArena::startBlock(Run& run, std::size_t atLeast) {
    const std::size_t planned = run.block == nullptr ? kFirstBlockBytes : run.nextBlockBytes;
    const std::size_t bytes = std::max(planned, Block::kFirstPlace + atLeast);
    Block* fresh = Block::create(bytes, m_blocks);
    if (run.block != nullptr) {
        run.block->release();
    }
    run.block = fresh;
    run.nextBlockBytes = std::min(planned * 2, kLargestBlockBytes);
}

// The next place of the run of the given size (a multiple of kAlignment), counted as live.
std::byte* ObjectArena::take(Run& run, std::size_t bytes, std::size_t& offset) {
    if (run.block == nullptr || run.block->used + bytes > run.block->bytes) {
        startBlock(run, bytes);
    }
    offset = run.block->used;
    std::byte* place = run.block->base() + offset;
    ASAN_UNPOISON_MEMORY_REGION(place, bytes);
    run.block->used += bytes;
    ++run.block->live;
    return place;
}

ObjectPtr ObjectArena::make(ObjectType type) {
    std::size_t offset = 0;
    std::byte* place = take(m_objects, sizeof(DrawObject), offset);
    Block* block = m_objects.block;
    DrawObject* object;
    try {
        object = new (place) DrawObject(type, this);
    } catch (...) {
        block->release(place, sizeof(DrawObject));
        throw;
    }
    object->m_place.offset = static_cast<std::uint32_t>(offset);
    return ObjectPtr(object);
}

void* ObjectArena::geometryMemory(std::size_t bytes) {
    const std::size_t placeBytes = sizeof(GeometryHeader) + RoundUp(bytes, kAlignment);
    std::size_t offset = 0;
    std::byte* place = take(m_geometry, placeBytes, offset);
    auto* header = new (place)
        GeometryHeader{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(placeBytes)};
    return header + 1;
}

void* GeometryMemory(std::size_t bytes, ObjectArena* arena) {
    if (arena != nullptr) {
        return arena->geometryMemory(bytes);
    }
    auto* header = new (::operator new(sizeof(GeometryHeader) + bytes)) GeometryHeader{0, 0};
    return header + 1;
}

void FreeGeometryMemory(void* memory) noexcept {
    auto* header = static_cast<GeometryHeader*>(memory) - 1;
    if (header->offset == 0) {
        ::operator delete(static_cast<void*>(header));
        return;
    }
    std::byte* place = reinterpret_cast<std::byte*>(header);
    auto* block = reinterpret_cast<ObjectArena::Block*>(place - header->offset);
    block->release(place, header->bytes);
}

} // namespace quillet::model
