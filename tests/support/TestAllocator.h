#pragma once
// An allocator for tests whose memory a test can take away: while exhausted is set, every
// allocation through it fails as exhausted memory does; otherwise it allocates plainly.
//
//     view.memory.exhausted = true;
//     RecordChanged(view); // shows "Insufficient Memory For Undo Buffer"

#include "model/Allocator.h"
#include "model/DrawObject.h"

#include <new>

namespace quillet::testing {

class TestAllocator final : public model::Allocator {
public:
    bool exhausted = false;

    model::ObjectPtr newObject(model::ObjectType type) override {
        refuseWhenExhausted();
        return model::PlainAllocator().newObject(type);
    }
    std::vector<std::uint8_t> newBuffer(std::size_t bytes) override {
        refuseWhenExhausted();
        return model::PlainAllocator().newBuffer(bytes);
    }
    void* newArenaBlock(std::size_t bytes) override {
        refuseWhenExhausted();
        return model::PlainAllocator().newArenaBlock(bytes);
    }

private:
    void refuseWhenExhausted() const {
        if (exhausted) {
            throw std::bad_alloc();
        }
    }
};

} // namespace quillet::testing
