#pragma once
// An owning list of objects, front-most first. Nothing outside this class touches the order:
// the file and stream formats derive their next/prev words from it.

#include "model/ObjectPtr.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace quillet::model {

class DrawObject;

// The objects are held in one array of owning pointers, the list's head at m_head: the slots
// before it are empty room that pushFront and spliceFront fill, so both ends grow in amortised
// constant time, and an empty list (a symbol's before its children are read) holds no memory.
class ObjectList {
    using Storage = std::vector<ObjectPtr>;

public:
    // Walks objects front to back (or back to front for the reverse iterators).
    template <class It, class Ref> class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = DrawObject;
        using difference_type = std::ptrdiff_t;
        using reference = Ref;
        using pointer = std::remove_reference_t<Ref>*;
        Iterator() = default;
        explicit Iterator(It it) : m_it(it) {}
        reference operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        Iterator& operator++() {
            ++m_it;
            return *this;
        }
        Iterator operator++(int) {
            Iterator t = *this;
            ++m_it;
            return t;
        }
        Iterator& operator--() {
            --m_it;
            return *this;
        }
        Iterator operator--(int) {
            Iterator t = *this;
            --m_it;
            return t;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_it == b.m_it; }

    private:
        It m_it{};
    };
    using iterator = Iterator<Storage::iterator, DrawObject&>;
    using const_iterator = Iterator<Storage::const_iterator, const DrawObject&>;
    using reverse_iterator = Iterator<Storage::reverse_iterator, DrawObject&>;
    using const_reverse_iterator = Iterator<Storage::const_reverse_iterator, const DrawObject&>;

    ObjectList();
    ~ObjectList();
    ObjectList(ObjectList&&) noexcept;
    ObjectList& operator=(ObjectList&&) noexcept;
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    bool empty() const { return m_objects.size() == m_head; }
    std::size_t size() const { return m_objects.size() - m_head; }

    // Front-most object (the list head). Precondition: not empty.
    DrawObject& front() { return *m_objects[m_head]; }
    const DrawObject& front() const { return *m_objects[m_head]; }
    // Back-most object. Precondition: not empty.
    DrawObject& back() { return *m_objects.back(); }
    const DrawObject& back() const { return *m_objects.back(); }
    // The i-th object counted from the front (0 = head).
    DrawObject& at(std::size_t i) { return *m_objects.at(m_head + i); }
    const DrawObject& at(std::size_t i) const { return *m_objects.at(m_head + i); }

    void pushFront(ObjectPtr object);
    // Takes the front-most object out of the list. Precondition: not empty.
    ObjectPtr popFront();
    void pushBack(ObjectPtr&& object) {
        if (m_objects.size() == m_objects.capacity()) {
            growBack();
        }
        m_objects.push_back(std::move(object));
    }
    // Links every object of other, in its order, in front of this list's head / behind its back.
    void spliceFront(ObjectList&& other);
    void spliceBack(ObjectList&& other);

    // Moves every object for which pred holds in front of the others (or behind them), keeping
    // the order within both parts. One pass: pred is called once for each object.
    void moveToFront(const std::function<bool(const DrawObject&)>& pred);
    void moveToBack(const std::function<bool(const DrawObject&)>& pred);

    // Position from the front, or size() when the object is not in this list. O(n).
    std::size_t indexOf(const DrawObject& object) const;
    // Takes the object out of the list; null when it is not in it. O(n).
    ObjectPtr unlink(const DrawObject& object);
    // Unlinks and frees every object for which pred holds, calling beforeFree on each first. One pass.
    std::size_t removeIf(const std::function<bool(const DrawObject&)>& pred,
                         const std::function<void(const DrawObject&)>& beforeFree = {});
    // Takes every object for which pred holds out of the list, in order, into the list returned:
    // a first pass calls onTaken with each of them, a second (none when every object goes) calls
    // onKept with each that stays; pred must give the same answer in both. Throws std::bad_alloc,
    // leaving the list as it was, after the first pass and before anything moves.
    ObjectList extractIf(const std::function<bool(const DrawObject&)>& pred,
                         const std::function<void(const DrawObject&)>& onTaken,
                         const std::function<void(const DrawObject&)>& onKept);
    void clear();

    iterator begin() { return iterator(first()); }
    iterator end() { return iterator(m_objects.end()); }
    const_iterator begin() const { return const_iterator(first()); }
    const_iterator end() const { return const_iterator(m_objects.end()); }
    reverse_iterator rbegin() { return reverse_iterator(m_objects.rbegin()); }
    reverse_iterator rend() { return reverse_iterator(Storage::reverse_iterator(first())); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(m_objects.rbegin()); }
    const_reverse_iterator rend() const {
        return const_reverse_iterator(Storage::const_reverse_iterator(first()));
    }

private:
    Storage::iterator first() { return m_objects.begin() + static_cast<std::ptrdiff_t>(m_head); }
    Storage::const_iterator first() const { return m_objects.begin() + static_cast<std::ptrdiff_t>(m_head); }
    // Makes room for count more objects in front of the head, moving the objects to fresh storage
    // when there is not enough; throws std::bad_alloc, leaving the list as it was.
    void roomInFront(std::size_t count);
    // Doubles the room at the back (a list read record by record starts with room for a few
    // objects: most symbols hold few); throws std::bad_alloc.
    void growBack();
    void swap(ObjectList& other) noexcept;

    Storage m_objects;
    std::size_t m_head = 0; // slots before it are empty
};

} // namespace quillet::model
