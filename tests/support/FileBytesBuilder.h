/*
 * Assembles test files in memory as little-endian bytes, in two ways. One class grows a buffer by
 * appending, and its calls return the object so that a record reads as one chain in file order.
 * The other starts as a zeroed block of fixed size, is written by offset in any order, and is then
 * handed over as a copy. The free functions at the end use the appending form for two layouts.
 */
#pragma once
// Builds drawing-file and object-stream bytes straight from the documented layouts, independently
// of the program's writers, so that tests compare the program against the format.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quillet::testing {

class Bytes {
public:
    std::vector<std::uint8_t> data;

    std::size_t size() const { return data.size(); }
    // Keeps the low 16 bits, low byte first: 0x1234 is stored as 34 12 and -1 as FF FF, so
    // negative coordinates need no special call.
    Bytes& w(int v) {
        const auto u = static_cast<std::uint16_t>(v);
        data.push_back(static_cast<std::uint8_t>(u & 0xFF));
        data.push_back(static_cast<std::uint8_t>(u >> 8));
        return *this;
    }
    // The low word goes first, so 0x12345678 becomes 78 56 34 12.
    Bytes& dw(std::uint32_t v) {
        w(static_cast<int>(v & 0xFFFF));
        return w(static_cast<int>(v >> 16));
    }
    Bytes& b(int v) {
        data.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Bytes& zeros(std::size_t n) {
        data.insert(data.end(), n, 0);
        return *this;
    }
    // A NUL-padded fixed field of n bytes.
    Bytes& text(const std::string& s, std::size_t n) {
        // A string of n bytes or more is cut at n and gets no NUL. The loop ends with i at most n,
        // so n - i cannot wrap: "ab" in a field of 4 gives two characters and two zeros.
        std::size_t i = 0;
        for (; i < s.size() && i < n; ++i) {
            data.push_back(static_cast<std::uint8_t>(s[i]));
        }
        return zeros(n - i);
    }
    // Adds neither a length nor a NUL; the caller writes those where the layout has them.
    Bytes& raw(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    Bytes& rect(int l, int t, int r, int bottom) { return w(l).w(t).w(r).w(bottom); }
    // Both bytes are range-checked, so an offset naming the last byte throws std::out_of_range.
    std::uint16_t wordAt(std::size_t at) const {
        return static_cast<std::uint16_t>(data.at(at) | data.at(at + 1) << 8);
    }
};

// The 17768-byte document record, filled by documented offsets.
class RecordBytes {
public:
    // Because the record starts as zeros, fields that no call sets stay 0 and a short text is
    // already NUL-terminated.
    RecordBytes() : m_bytes(17768, 0) {}
    RecordBytes& word(std::size_t offset, int v) {
        const auto u = static_cast<std::uint16_t>(v);
        m_bytes.at(offset) = static_cast<std::uint8_t>(u & 0xFF);
        m_bytes.at(offset + 1) = static_cast<std::uint8_t>(u >> 8);
        return *this;
    }
    RecordBytes& text(std::size_t offset, const std::string& s) {
        std::memcpy(&m_bytes.at(offset), s.data(), s.size());
        return *this;
    }
    // A font entry i: face, pitchAndFamily, charSet, pointSize, styleBits, useCount; slot.
    RecordBytes& font(int i, const std::string& face, int family, int charset, int size, int style, int uses,
                      int slot) {
        // Entries count from 0 and take 42 bytes: entry 2 starts at 104 + 84 = 188. The family
        // word follows at +32, so a face of up to 31 bytes keeps its NUL.
        const std::size_t at = 104 + 42 * static_cast<std::size_t>(i);
        text(at, face);
        word(at + 32, family)
            .word(at + 34, charset)
            .word(at + 36, size)
            .word(at + 38, style)
            .word(at + 40, uses);
        // Slots sit in a separate table of words, which begins where 256 entries end: 104 + 256 ×
        // 42 = 10856.
        return word(10856 + 2 * static_cast<std::size_t>(i), slot);
    }
    // Brush index b (1-based).
    RecordBytes& brush(int b, int r, int g, int bl, int hatch, int uses, int slot) {
        // Index 1 is the entry at 11368 and index 3 the one at 11388; b must be at least 1, or the
        // offset falls before the table.
        const std::size_t at = 11368 + 10 * static_cast<std::size_t>(b - 1);
        m_bytes.at(at) = 1;
        m_bytes.at(at + 1) = static_cast<std::uint8_t>(r);
        m_bytes.at(at + 2) = static_cast<std::uint8_t>(g);
        m_bytes.at(at + 3) = static_cast<std::uint8_t>(bl);
        word(at + 4, hatch).word(at + 6, 0).word(at + 8, uses);
        return word(13928 + 2 * static_cast<std::size_t>(b - 1), slot);
    }
    // Pen index p (1-based).
    RecordBytes& pen(int p, int r, int g, int bl, int dash, int width, int uses, int slot) {
        // Same 10-byte stride as the brushes, but the word at +6 holds the width, where a brush
        // stores 0.
        const std::size_t at = 14440 + 10 * static_cast<std::size_t>(p - 1);
        m_bytes.at(at) = 1;
        m_bytes.at(at + 1) = static_cast<std::uint8_t>(r);
        m_bytes.at(at + 2) = static_cast<std::uint8_t>(g);
        m_bytes.at(at + 3) = static_cast<std::uint8_t>(bl);
        word(at + 4, dash).word(at + 6, width).word(at + 8, uses);
        return word(17000 + 2 * static_cast<std::size_t>(p - 1), slot);
    }
    Bytes bytes() const { return Bytes{m_bytes}; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// An object header: type, fill, lineEndings, pen, reserved, group, selected, geometry, next, prev.
inline Bytes Header(int type, int fill, int endings, int pen, int group, int selected, int next, int prev,
                    int geometryHandle = 0x2A4) {
    Bytes h;
    h.w(type).w(fill).w(endings).w(pen).w(0).w(group).w(selected).w(geometryHandle).w(next).w(prev);
    return h;
}

// The 414-byte symbol geometry.
inline Bytes SymbolGeometryBytes(int l, int t, int r, int b, int linked, const std::string& path,
                                 const std::string& number, int orientation, bool hasChildren) {
    // The parts add up to 24 + 2 + 3 × 128 + 2 + 2 = 414 bytes, so a change to one field must keep
    // that sum.
    Bytes g;
    g.rect(l, t, r, b).rect(l, t, r, b).rect(0, 0, 0, 0).w(linked).zeros(128);
    g.text(path, 128).text(number, 128).w(orientation).w(hasChildren ? 0x3F0 : 0);
    return g;
}

} // namespace quillet::testing
