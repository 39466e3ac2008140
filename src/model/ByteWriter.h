#pragma once
// The little-endian writer that every format writes through; it appends to a byte vector.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillet::model {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(&out) {}

    std::size_t position() const { return m_out->size(); }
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
    std::vector<std::uint8_t>* m_out;
};

} // namespace quillet::model
