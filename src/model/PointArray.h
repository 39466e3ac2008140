#pragma once
// The points of a polyline, polygon or curve, side by side in memory. A read places each
// object's points in its ObjectArena right after the object's geometry block, so a walk over a
// read drawing meets the points in list order next to the blocks that hold them; points given
// otherwise, copied, or grown past the room they were read into live on the heap. The memory is
// freed as geometry memory is (an arena block with the last of its users), so the points may
// outlive the arena they were read into.

#include "model/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace quillet::model {

class ObjectArena;

class PointArray {
public:
    using value_type = Point;
    using size_type = std::size_t;
    using iterator = Point*;
    using const_iterator = const Point*;
    using reference = Point&;
    using const_reference = const Point&;

    PointArray() = default;
    PointArray(std::initializer_list<Point> points);
    explicit PointArray(std::span<const Point> points);
    PointArray(const PointArray& other);
    PointArray(PointArray&& other) noexcept;
    PointArray& operator=(const PointArray& other);
    PointArray& operator=(PointArray&& other) noexcept;
    PointArray& operator=(std::initializer_list<Point> points);
    PointArray& operator=(std::span<const Point> points);
    ~PointArray();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    Point* data() { return m_data; }
    const Point* data() const { return m_data; }
    Point* begin() { return m_data; }
    Point* end() { return m_data + m_size; }
    const Point* begin() const { return m_data; }
    const Point* end() const { return m_data + m_size; }
    Point& operator[](std::size_t i) { return m_data[i]; }
    const Point& operator[](std::size_t i) const { return m_data[i]; }
    Point& front() { return m_data[0]; }
    const Point& front() const { return m_data[0]; }
    Point& back() { return m_data[m_size - 1]; }
    const Point& back() const { return m_data[m_size - 1]; }

    // These throw std::bad_alloc when memory runs out, leaving the points as they were. Where
    // more room is needed, it comes from the arena when one is given, else from the heap; the
    // points keep the room they have while it is enough.
    void resize(std::size_t count, ObjectArena* arena = nullptr) { // new points are (0, 0)
        if (count > m_capacity) {
            reallocate(count, arena);
        }
        for (std::size_t i = m_size; i < count; ++i) {
            m_data[i] = Point{};
        }
        m_size = static_cast<std::uint32_t>(count);
    }
    void assign(std::size_t count, Point value);
    void assign(std::span<const Point> points, ObjectArena* arena = nullptr);
    void reserve(std::size_t count);
    void push_back(Point p);
    Point* insert(const Point* at, Point p);
    Point* erase(const Point* at) noexcept;
    void clear() noexcept { m_size = 0; }

    friend bool operator==(const PointArray& a, std::span<const Point> b);

private:
    // Moves the points to fresh room for capacity points.
    void reallocate(std::size_t capacity, ObjectArena* arena);
    void release() noexcept;

    Point* m_data = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
};

} // namespace quillet::model
