/*
 * Hands object requests to MakeObject and takes buffers and arena blocks from the ordinary heap,
 * through one shared instance built on first use.
 */
#include "model/Allocator.h"

#include "model/DrawObject.h"

#include <new>

namespace quillet::model {

namespace {

class Plain final : public Allocator {
public:
    ObjectPtr newObject(ObjectType type) override { return MakeObject(type); }
    std::vector<std::uint8_t> newBuffer(std::size_t bytes) override {
        std::vector<std::uint8_t> buffer;
        // Only capacity is set aside; the size stays zero.
        buffer.reserve(bytes);
        return buffer;
    }
    void* newArenaBlock(std::size_t bytes) override { return ::operator new(bytes); }
};

} // namespace

Allocator& PlainAllocator() {
    static Plain plain;
    return plain;
}

} // namespace quillet::model
