/*
 * Manages one growable block of points that the array owns, taken from the heap or from an arena
 * the caller passes. Copies and assignments from a list or span go through assign, which drops the
 * old points, while reserve and push_back go through reallocate, which keeps them. Both obtain the
 * new block before freeing the old one, so a failed allocation leaves the array unchanged.
 */
#include "model/PointArray.h"

#include "model/ObjectArena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace quillet::model {

namespace {

// Room for count points; throws std::bad_alloc.
Point* PointMemory(std::size_t count, ObjectArena* arena) {
    // Keeps the byte count, and with it the capacity, within the 32 bits of m_size and m_capacity;
    // dividing the limit avoids an overflow in the product.
    if (count > std::numeric_limits<std::uint32_t>::max() / sizeof(Point)) {
        throw std::bad_alloc();
    }
    return static_cast<Point*>(GeometryMemory(count * sizeof(Point), arena));
}

// Points are plain pairs of words; room that is handed out holds no objects yet.
void CopyPoints(Point* to, const Point* from, std::size_t count) {
    if (count != 0) {
        std::memcpy(static_cast<void*>(to), from, count * sizeof(Point));
    }
}

} // namespace

PointArray::PointArray(std::initializer_list<Point> points) {
    assign(std::span<const Point>(points.begin(), points.size()));
}

PointArray::PointArray(std::span<const Point> points) {
    assign(points);
}

PointArray::PointArray(const PointArray& other) {
    assign(std::span<const Point>(other.data(), other.size()));
}

PointArray::PointArray(PointArray&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity) {
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_capacity = 0;
}

PointArray& PointArray::operator=(const PointArray& other) {
    if (this != &other) {
        assign(std::span<const Point>(other.data(), other.size()));
    }
    return *this;
}

PointArray& PointArray::operator=(PointArray&& other) noexcept {
    if (this != &other) {
        release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_capacity = 0;
    }
    return *this;
}

PointArray& PointArray::operator=(std::initializer_list<Point> points) {
    assign(std::span<const Point>(points.begin(), points.size()));
    return *this;
}

PointArray& PointArray::operator=(std::span<const Point> points) {
    assign(points);
    return *this;
}

PointArray::~PointArray() {
    release();
}

// Leaves m_size and m_capacity stale, so a caller that goes on using the array must set them.
void PointArray::release() noexcept {
    if (m_data != nullptr) {
        FreeGeometryMemory(m_data);
        m_data = nullptr;
    }
}

void PointArray::reallocate(std::size_t capacity, ObjectArena* arena) {
    Point* fresh = PointMemory(capacity, arena);
    CopyPoints(fresh, m_data, m_size);
    release();
    m_data = fresh;
    m_capacity = static_cast<std::uint32_t>(capacity);
}

void PointArray::assign(std::size_t count, Point value) {
    if (count > m_capacity) {
        Point* fresh = PointMemory(count, nullptr);
        release();
        m_data = fresh;
        m_capacity = static_cast<std::uint32_t>(count);
    }
    std::fill(m_data, m_data + count, value);
    m_size = static_cast<std::uint32_t>(count);
}

void PointArray::assign(std::span<const Point> points, ObjectArena* arena) {
    // A span inside this array's own room is never longer than m_capacity, so it does not get here
    // and its points are not freed before the copy.
    if (points.size() > m_capacity) {
        Point* fresh = PointMemory(points.size(), arena);
        release();
        m_data = fresh;
        m_capacity = static_cast<std::uint32_t>(points.size());
    }
    // The points given may lie in this array's own room.
    if (!points.empty()) {
        std::memmove(static_cast<void*>(m_data), points.data(), points.size() * sizeof(Point));
    }
    m_size = static_cast<std::uint32_t>(points.size());
}

void PointArray::reserve(std::size_t count) {
    if (count > m_capacity) {
        reallocate(count, nullptr);
    }
}

void PointArray::push_back(Point p) {
    if (m_size == m_capacity) {
        // Room grows 0, 4, 8, 16 and so on; p is taken by value, so it survives the move even if
        // it was a point of this array.
        reallocate(std::max<std::size_t>(4, std::size_t{m_capacity} * 2), nullptr);
    }
    m_data[m_size++] = p;
}

Point* PointArray::insert(const Point* at, Point p) {
    // The index is taken first because push_back may move the points and leave at dangling.
    const std::size_t index = static_cast<std::size_t>(at - m_data);
    push_back(p);
    // Inserting P at index 1 of A, B, C first gives A, B, C, P, which this turns into A, P, B, C.
    std::rotate(m_data + index, m_data + m_size - 1, m_data + m_size);
    return m_data + index;
}

// at must name an existing point, not end(); the freed room stays for later points.
Point* PointArray::erase(const Point* at) noexcept {
    const std::size_t index = static_cast<std::size_t>(at - m_data);
    std::copy(m_data + index + 1, m_data + m_size, m_data + index);
    --m_size;
    return m_data + index;
}

// With both ends given, std::equal also compares the lengths.
bool operator==(const PointArray& a, std::span<const Point> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace quillet::model
