#pragma once
// The little-endian writer that every format writes through; it appends to a byte vector.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace quillet::model {

// Stores little-endian fields one after another into room of a known size (a place a ByteWriter
// made room at, ByteWriter::extend): a whole record written with plain stores, without a growth
// test per field. Its writer sizes the record first; a debug build checks every store is inside.
// Functions that store a part of a record take the cursor by value and return it advanced, so that
// it stays in registers: stores through a byte pointer may alias any cursor kept in memory.
class FieldCursor {
public:
    // No room: what a write that does not fit gives.
    FieldCursor() = default;
    FieldCursor(std::uint8_t* at, std::size_t room) : m_at(at), m_end(at + room) {}
    // Whether there is room at all (a cursor of a write that fit).
    explicit operator bool() const { return m_at != nullptr; }
    void u8(std::uint8_t v) {
        assert(left() >= 1);
        *m_at++ = v;
    }
    void u16(std::uint16_t v) {
        assert(left() >= 2);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(m_at, &v, 2);
        } else {
            m_at[0] = static_cast<std::uint8_t>(v & 0xFF);
            m_at[1] = static_cast<std::uint8_t>(v >> 8);
        }
        m_at += 2;
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void bytes(std::span<const std::uint8_t> b) {
        assert(left() >= b.size());
        if (!b.empty()) {
            std::memcpy(m_at, b.data(), b.size());
            m_at += b.size();
        }
    }
    // A fixed number of bytes at once (a style entry kept encoded).
    template <std::size_t N> void bytes(const std::array<std::uint8_t, N>& b) {
        assert(left() >= N);
        std::memcpy(m_at, b.data(), N);
        m_at += N;
    }
    // Passes over n bytes, leaving them as they are (ByteWriter::extend makes them zeros).
    void skip(std::size_t n) {
        assert(left() >= n);
        m_at += n;
    }
    // The room not yet stored into.
    std::size_t left() const { return static_cast<std::size_t>(m_end - m_at); }

private:
    std::uint8_t* m_at = nullptr;
    std::uint8_t* m_end = nullptr;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(&out) {}

    std::size_t position() const { return m_out->size(); }
    // Makes room for bytes more, so that a long write does not copy what it wrote as it grows.
    void reserve(std::size_t bytes) { m_out->reserve(m_out->size() + bytes); }
    void u8(std::uint8_t v) { m_out->push_back(v); }
    void u16(std::uint16_t v) {
        m_out->push_back(static_cast<std::uint8_t>(v & 0xFF));
        m_out->push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // Words in order, little-endian, appended at once (a record's fixed fields).
    template <std::size_t N> void u16s(const std::array<std::uint16_t, N>& words) {
        std::array<std::uint8_t, 2 * N> b{};
        for (std::size_t i = 0; i < N; ++i) {
            b[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
            b[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        }
        bytes(b);
    }
    void bytes(std::span<const std::uint8_t> b) { m_out->insert(m_out->end(), b.begin(), b.end()); }
    void zeros(std::size_t n) { m_out->insert(m_out->end(), n, std::uint8_t{0}); }
    // Appends n zero bytes and gives a cursor at the first of them; the caller stores exactly n
    // bytes through it before it writes anything else.
    FieldCursor extend(std::size_t n) {
        const std::size_t at = m_out->size();
        m_out->resize(at + n);
        return FieldCursor(m_out->data() + at, n);
    }
    // The bytes written from position on.
    const std::uint8_t* written(std::size_t position) const { return m_out->data() + position; }
    // Overwrites a word already written (the next word of the last record of a list).
    void patchU16(std::size_t at, std::uint16_t v) {
        (*m_out)[at] = static_cast<std::uint8_t>(v & 0xFF);
        (*m_out)[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    // Overwrites a double word already written (a length known once what it covers is written).
    void patchU32(std::size_t at, std::uint32_t v) {
        patchU16(at, static_cast<std::uint16_t>(v & 0xFFFF));
        patchU16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }

private:
    friend class RecordRun;
    std::vector<std::uint8_t>* m_out;
};

// Records appended one after another into room made many bytes at a time: one growth and one zero
// fill serve many records rather than one each. While a run is open the writer's vector goes on
// past what was stored (zeros, up to the room made); closing it gives that room back, so nothing
// else writes through the writer while a run is open. Room is made up to limit bytes at most, and
// not past the storage the vector already has while that holds the next record.
class RecordRun {
public:
    explicit RecordRun(ByteWriter& out, std::size_t limit = std::numeric_limits<std::size_t>::max())
        : m_out(*out.m_out), m_end(m_out.size()), m_limit(limit) {}
    ~RecordRun() { close(); }
    RecordRun(const RecordRun&) = delete;
    RecordRun& operator=(const RecordRun&) = delete;

    // Where the next record goes.
    std::size_t position() const { return m_end; }
    // Whether n bytes more stay within limit.
    bool fits(std::size_t n) const { return n <= m_limit - std::min(m_limit, m_end); }
    // A cursor at n bytes of room from position on, n > 0 (the caller stores all of them before it
    // takes more), or one at no room when they would go past limit. Throws std::bad_alloc when there
    // is no memory for the room; what was stored before stays.
    FieldCursor take(std::size_t n) {
        if (n > m_out.size() - m_end) {
            if (!fits(n)) {
                return {};
            }
            grow(n);
        }
        const FieldCursor at(m_out.data() + m_end, n);
        m_end += n;
        return at;
    }
    // Overwrites a word already stored (the next word of the last record of a list).
    void patchU16(std::size_t at, std::uint16_t v) { ByteWriter(m_out).patchU16(at, v); }
    // Gives back the room not stored into.
    void close() noexcept {
        if (m_out.size() > m_end) {
            m_out.resize(m_end); // shrinking: no allocation
        }
    }

private:
    // Below the size at which the C library zero-fills by string instructions, which cost more for
    // a little room.
    static constexpr std::size_t kRoomAtOnce = 1536;
    void grow(std::size_t n) {
        const std::size_t need = m_end + n;
        std::size_t room = std::max(need, std::min(m_end + kRoomAtOnce, m_limit));
        if (m_out.capacity() >= need) {
            room = std::min(room, m_out.capacity());
        }
        m_out.resize(room);
    }

    std::vector<std::uint8_t>& m_out;
    std::size_t m_end;
    std::size_t m_limit;
};

} // namespace quillet::model
