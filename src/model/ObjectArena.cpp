#include "model/ObjectArena.h"

#include "model/DrawObject.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <new>

namespace quillet::model {

namespace {

// The first block holds a few dozen objects (a paste of one object costs little); each further
// block of a read is twice as large, up to a quarter megabyte.
constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kLargestBlockBytes = 256 * 1024;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

// A block's header, followed by its objects. live counts the block's objects and, while an arena
// is filling it, the arena.
struct ObjectArena::Block {
    std::size_t live = 1;
    std::size_t bytes = 0;
    std::size_t used = 0;

    static constexpr std::size_t kFirstPlace = RoundUp(sizeof(std::size_t) * 3, alignof(DrawObject));
    static constexpr std::size_t kPlaceBytes = RoundUp(sizeof(DrawObject), alignof(DrawObject));

    std::byte* base() { return reinterpret_cast<std::byte*>(this); }
    bool full() const { return used + kPlaceBytes > bytes; }

    static Block* create(std::size_t bytes) {
        void* memory = ::operator new(bytes);
        auto* block = new (memory) Block;
        block->bytes = bytes;
        block->used = kFirstPlace;
        // Places not yet handed out are off limits until they are.
        ASAN_POISON_MEMORY_REGION(block->base() + kFirstPlace, bytes - kFirstPlace);
        return block;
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
    // A freed place stays off limits: a pointer that outlives its object is caught there.
    ASAN_POISON_MEMORY_REGION(place, ObjectArena::Block::kPlaceBytes);
    block->release();
}

ObjectPtr MakeObject(ObjectType type) {
    return ObjectPtr(new DrawObject(type));
}

ObjectArena::~ObjectArena() {
    if (m_block != nullptr) {
        m_block->release();
    }
}

void ObjectArena::startBlock() {
    const std::size_t bytes = m_block == nullptr ? kFirstBlockBytes : m_nextBlockBytes;
    Block* fresh = Block::create(bytes);
    if (m_block != nullptr) {
        m_block->release();
    }
    m_block = fresh;
    m_nextBlockBytes = std::min(bytes * 2, kLargestBlockBytes);
}

ObjectPtr ObjectArena::make(ObjectType type) {
    if (m_block == nullptr || m_block->full()) {
        startBlock();
    }
    const std::size_t offset = m_block->used;
    std::byte* place = m_block->base() + offset;
    ASAN_UNPOISON_MEMORY_REGION(place, Block::kPlaceBytes);
    DrawObject* object;
    try {
        object = new (place) DrawObject(type);
    } catch (...) {
        ASAN_POISON_MEMORY_REGION(place, Block::kPlaceBytes);
        throw;
    }
    object->m_place.offset = static_cast<std::uint32_t>(offset);
    m_block->used += Block::kPlaceBytes;
    ++m_block->live;
    return ObjectPtr(object);
}

} // namespace quillet::model
