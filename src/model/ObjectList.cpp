/*
 * Keeps drawing objects in one array of owning pointers, the live ones running from m_head to the
 * array's end with empty slots before them. Adding at the front steps m_head back into those
 * slots, and adding at the back appends. Taking an object out closes the gap by moving pointers,
 * so the objects that stay keep their addresses. When the last object goes, m_head returns to 0.
 * Memory is obtained before pointers move, so a failed allocation leaves the order intact.
 */
#include "model/ObjectList.h"

#include "model/DrawObject.h"

#include <algorithm>
#include <iterator>

namespace quillet::model {

ObjectList::ObjectList() = default;
ObjectList::~ObjectList() = default;

ObjectList::ObjectList(ObjectList&& other) noexcept {
    swap(other);
}

ObjectList& ObjectList::operator=(ObjectList&& other) noexcept {
    if (this != &other) {
        // The old objects are freed here first, so the swap hands other an empty list and not this
        // list's former contents.
        clear();
        swap(other);
    }
    return *this;
}

void ObjectList::swap(ObjectList& other) noexcept {
    m_objects.swap(other.m_objects);
    std::swap(m_head, other.m_head);
}

void ObjectList::roomInFront(std::size_t count) {
    if (count <= m_head) {
        return;
    }
    // Room in front as large as the list, so that pushing at the front costs amortised constant
    // time as pushing at the back does.
    const std::size_t gap = count + std::max<std::size_t>(size(), 8);
    // With 20 objects and count 1 the gap is 21, so 20 more pushes fit after this one; with 3
    // objects it is 9. The reserve is the only allocation, made before a pointer leaves the old
    // array.
    Storage grown;
    grown.reserve(gap + size());
    grown.resize(gap);
    std::move(first(), m_objects.end(), std::back_inserter(grown));
    m_objects.swap(grown);
    m_head = gap;
}

void ObjectList::pushFront(ObjectPtr object) {
    roomInFront(1);
    m_objects[--m_head] = std::move(object);
}

ObjectPtr ObjectList::popFront() {
    // The vacated slot holds null and simply becomes room in front, so no other pointer moves.
    ObjectPtr object = std::move(m_objects[m_head]);
    ++m_head;
    if (m_head == m_objects.size()) {
        clear();
    }
    return object;
}

void ObjectList::growBack() {
    m_objects.reserve(std::max<std::size_t>(8, 2 * m_objects.capacity()));
}

void ObjectList::spliceFront(ObjectList&& other) {
    if (empty()) {
        clear();
        swap(other); // a paste over everything, an Undo of a Clear of all
        return;
    }
    const std::size_t count = other.size();
    // This must succeed before m_head changes; after the step back, first() is the start of the
    // gap that other's objects fill in their own order.
    roomInFront(count);
    m_head -= count;
    std::move(other.first(), other.m_objects.end(), first());
    other.clear();
}

void ObjectList::spliceBack(ObjectList&& other) {
    if (empty()) {
        clear();
        swap(other);
        return;
    }
    m_objects.insert(m_objects.end(), std::make_move_iterator(other.first()),
                     std::make_move_iterator(other.m_objects.end()));
    other.clear();
}

void ObjectList::moveToFront(const std::function<bool(const DrawObject&)>& pred) {
    std::stable_partition(first(), m_objects.end(), [&](const ObjectPtr& o) { return pred(*o); });
}

void ObjectList::moveToBack(const std::function<bool(const DrawObject&)>& pred) {
    // stable_partition puts the matches of its predicate first, so the test is negated to send the
    // objects of pred behind the rest.
    std::stable_partition(first(), m_objects.end(), [&](const ObjectPtr& o) { return !pred(*o); });
}

std::size_t ObjectList::indexOf(const DrawObject& object) const {
    // Objects are matched by address, so an equal copy is not found.
    const auto it =
        std::find_if(first(), m_objects.end(), [&](const ObjectPtr& o) { return o.get() == &object; });
    return static_cast<std::size_t>(it - first());
}

ObjectPtr ObjectList::unlink(const DrawObject& object) {
    const std::size_t i = indexOf(object);
    if (i == size()) {
        return nullptr;
    }
    // Taking the head only advances m_head, where an erase would shift every later pointer down.
    if (i == 0) {
        return popFront();
    }
    auto taken = std::move(m_objects[m_head + i]);
    m_objects.erase(first() + static_cast<std::ptrdiff_t>(i));
    return taken;
}

std::size_t ObjectList::removeIf(const std::function<bool(const DrawObject&)>& pred,
                                 const std::function<void(const DrawObject&)>& beforeFree) {
    std::size_t removed = 0;
    // kept is the slot for the next survivor. With A B C D and pred true for B and D, A stays, B
    // is freed, C moves into B's slot, D is freed, and the last two slots, both null by then, are
    // erased.
    auto kept = first();
    for (auto it = first(); it != m_objects.end(); ++it) {
        if (pred(**it)) {
            if (beforeFree) {
                beforeFree(**it);
            }
            it->reset();
            ++removed;
        } else {
            if (kept != it) {
                *kept = std::move(*it);
            }
            ++kept;
        }
    }
    m_objects.erase(kept, m_objects.end());
    if (empty()) {
        clear();
    }
    return removed;
}

ObjectList ObjectList::extractIf(const std::function<bool(const DrawObject&)>& pred,
                                 const std::function<void(const DrawObject&)>& onTaken,
                                 const std::function<void(const DrawObject&)>& onKept) {
    // Counting first lets the returned list be sized exactly before anything moves, which is why
    // pred runs twice.
    std::size_t count = 0;
    for (auto it = first(); it != m_objects.end(); ++it) {
        const ObjectPtr& o = *it;
        if (pred(*o)) {
            ++count;
            if (onTaken) {
                onTaken(*o);
            }
        }
    }
    ObjectList taken;
    if (count == size()) {
        taken.swap(*this); // every object goes: nothing to compact
        return taken;
    }
    taken.m_objects.resize(count); // the only step that can fail
    auto into = taken.m_objects.begin();
    auto kept = first();
    for (auto it = first(); it != m_objects.end(); ++it) {
        if (pred(**it)) {
            *into++ = std::move(*it);
        } else {
            if (onKept) {
                onKept(**it);
            }
            if (kept != it) {
                *kept = std::move(*it);
            }
            ++kept;
        }
    }
    m_objects.erase(kept, m_objects.end());
    return taken;
}

void ObjectList::clear() {
    m_objects.clear();
    m_head = 0;
}

} // namespace quillet::model
