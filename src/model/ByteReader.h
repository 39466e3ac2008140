#pragma once
// The little-endian reader over a byte span that every format reads through. A read that would
// pass the end fails: the reader records the first failure (what was being read, and where) and
// every later read yields zeros, so a parser reads a whole record and checks ok() once before
// it creates anything from it.

#include "model/ReadError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillet::model {

class ByteReader {
public:
    // baseOffset is added to positions in messages (a sub-span of a larger input).
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset = 0);

    std::size_t position() const { return m_pos; }
    std::size_t offset() const { return m_base + m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    bool ok() const { return !m_error.has_value(); }
    const ReadStatus& status() const { return m_error; }

    std::uint8_t u8(std::string_view what);
    std::uint16_t u16(std::string_view what);
    std::int16_t i16(std::string_view what);
    std::uint32_t u32(std::string_view what);
    // Copies n bytes into out (resized to n). Checks n against what remains before allocating.
    void bytes(std::size_t n, std::vector<std::uint8_t>& out, std::string_view what);
    // Copies exactly out.size() bytes.
    void bytes(std::span<std::uint8_t> out, std::string_view what);
    void skip(std::size_t n, std::string_view what);
    // A bounded sub-reader over the next n bytes, which this reader steps past.
    ByteReader sub(std::size_t n, std::string_view what);

    // True when n more bytes are there; otherwise records the failure for what.
    bool require(std::size_t n, std::string_view what);
    // Records a failure that is not about length (an unknown type, a bad value), at the current
    // position unless an earlier failure is already recorded.
    void fail(std::string message);
    void failAt(std::size_t position, std::string message);

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_base;
    std::size_t m_pos = 0;
    ReadStatus m_error;
};

} // namespace quillet::model
