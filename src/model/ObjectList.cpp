#include "model/ObjectList.h"

#include "model/DrawObject.h"

#include <algorithm>
#include <iterator>

namespace quillet::model {

ObjectList::ObjectList() = default;
ObjectList::~ObjectList() = default;
ObjectList::ObjectList(ObjectList&&) noexcept = default;
ObjectList& ObjectList::operator=(ObjectList&&) noexcept = default;

void ObjectList::pushFront(ObjectPtr object) {
    m_objects.push_front(std::move(object));
}

ObjectPtr ObjectList::popFront() {
    ObjectPtr object = std::move(m_objects.front());
    m_objects.pop_front();
    return object;
}

void ObjectList::pushBack(ObjectPtr object) {
    m_objects.push_back(std::move(object));
}

void ObjectList::spliceFront(ObjectList&& other) {
    if (m_objects.empty()) {
        m_objects.swap(other.m_objects); // a paste over everything, an Undo of a Clear of all
        return;
    }
    m_objects.insert(m_objects.begin(), std::make_move_iterator(other.m_objects.begin()),
                     std::make_move_iterator(other.m_objects.end()));
    other.m_objects.clear();
}

void ObjectList::spliceBack(ObjectList&& other) {
    m_objects.insert(m_objects.end(), std::make_move_iterator(other.m_objects.begin()),
                     std::make_move_iterator(other.m_objects.end()));
    other.m_objects.clear();
}

void ObjectList::moveToFront(const std::function<bool(const DrawObject&)>& pred) {
    std::stable_partition(m_objects.begin(), m_objects.end(), [&](const ObjectPtr& o) { return pred(*o); });
}

void ObjectList::moveToBack(const std::function<bool(const DrawObject&)>& pred) {
    std::stable_partition(m_objects.begin(), m_objects.end(), [&](const ObjectPtr& o) { return !pred(*o); });
}

std::size_t ObjectList::indexOf(const DrawObject& object) const {
    const auto it = std::find_if(m_objects.begin(), m_objects.end(),
                                 [&](const ObjectPtr& o) { return o.get() == &object; });
    return static_cast<std::size_t>(it - m_objects.begin());
}

ObjectPtr ObjectList::unlink(const DrawObject& object) {
    const std::size_t i = indexOf(object);
    if (i == m_objects.size()) {
        return nullptr;
    }
    auto taken = std::move(m_objects[i]);
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    return taken;
}

std::size_t ObjectList::removeIf(const std::function<bool(const DrawObject&)>& pred,
                                 const std::function<void(const DrawObject&)>& beforeFree) {
    std::size_t removed = 0;
    auto kept = m_objects.begin();
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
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
    return removed;
}

ObjectList ObjectList::extractIf(const std::function<bool(const DrawObject&)>& pred,
                                 const std::function<void(const DrawObject&)>& onTaken,
                                 const std::function<void(const DrawObject&)>& onKept) {
    std::size_t count = 0;
    for (const ObjectPtr& o : m_objects) {
        if (pred(*o)) {
            ++count;
            if (onTaken) {
                onTaken(*o);
            }
        }
    }
    ObjectList taken;
    if (count == m_objects.size()) {
        taken.m_objects.swap(m_objects); // every object goes: nothing to compact
        return taken;
    }
    taken.m_objects.resize(count); // the only step that can fail
    auto into = taken.m_objects.begin();
    auto kept = m_objects.begin();
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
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
}

} // namespace quillet::model
