#include "model/ByteReader.h"

#include <algorithm>
#include <string>

namespace quillet::model {

std::string ReadError::ToString() const {
    return "byte " + std::to_string(offset) + ": " + message;
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset)
    : m_bytes(bytes), m_base(baseOffset) {}

bool ByteReader::require(std::size_t n, std::string_view what) {
    if (!ok()) {
        return false;
    }
    if (n <= remaining()) {
        return true;
    }
    fail("the data ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
         std::to_string(remaining()) + " left)");
    return false;
}

void ByteReader::fail(std::string message) {
    failAt(m_pos, std::move(message));
}

void ByteReader::failAt(std::size_t position, std::string message) {
    if (ok()) {
        m_error = ReadError{m_base + position, std::move(message)};
    }
}

std::uint8_t ByteReader::u8(std::string_view what) {
    if (!require(1, what)) {
        return 0;
    }
    return m_bytes[m_pos++];
}

std::uint16_t ByteReader::u16(std::string_view what) {
    if (!require(2, what)) {
        return 0;
    }
    const auto v = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::int16_t ByteReader::i16(std::string_view what) {
    return static_cast<std::int16_t>(u16(what));
}

std::uint32_t ByteReader::u32(std::string_view what) {
    if (!require(4, what)) {
        return 0;
    }
    const std::uint32_t v = static_cast<std::uint32_t>(m_bytes[m_pos]) |
                            static_cast<std::uint32_t>(m_bytes[m_pos + 1]) << 8 |
                            static_cast<std::uint32_t>(m_bytes[m_pos + 2]) << 16 |
                            static_cast<std::uint32_t>(m_bytes[m_pos + 3]) << 24;
    m_pos += 4;
    return v;
}

void ByteReader::bytes(std::size_t n, std::vector<std::uint8_t>& out, std::string_view what) {
    if (!require(n, what)) {
        out.clear();
        return;
    }
    out.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
               m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
    m_pos += n;
}

void ByteReader::bytes(std::span<std::uint8_t> out, std::string_view what) {
    if (!require(out.size(), what)) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos), out.size(), out.begin());
    m_pos += out.size();
}

void ByteReader::skip(std::size_t n, std::string_view what) {
    if (require(n, what)) {
        m_pos += n;
    }
}

ByteReader ByteReader::sub(std::size_t n, std::string_view what) {
    if (!require(n, what)) {
        return ByteReader({}, offset());
    }
    ByteReader inner(m_bytes.subspan(m_pos, n), offset());
    m_pos += n;
    return inner;
}

} // namespace quillet::model
