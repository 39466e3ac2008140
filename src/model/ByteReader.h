#pragma once
// The little-endian reader over a byte span that every format reads through. A read that would
// pass the end fails: the reader records the first failure (what was being read, and where) and
// every later read yields zeros, so a parser reads a whole record and checks ok() once before
// it creates anything from it.
//
// A reader over a ByteSource holds only a window of the input: bytes are pulled in as reads need
// them and the window drops what was read before, so what a reader holds stays bounded by the
// records it reads, not by the length of the input.

#include "model/ByteSource.h"
#include "model/ReadError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillet::model {

// The little-endian word at p.
inline std::uint16_t LittleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Little-endian fields of bytes already known to be there (from ByteReader::takeIfThere), read
// with the calls of a ByteReader so that one decoder serves both: what is read is never checked.
class FieldReader {
public:
    explicit FieldReader(const std::uint8_t* at) : m_at(at) {}
    bool ok() const { return true; }
    std::uint8_t u8(std::string_view) { return *m_at++; }
    std::uint16_t u16(std::string_view) {
        const std::uint16_t v = LittleEndian16(m_at);
        m_at += 2;
        return v;
    }
    std::int16_t i16(std::string_view what) { return static_cast<std::int16_t>(u16(what)); }
    std::uint32_t u32(std::string_view what) {
        const std::uint32_t low = u16(what);
        return low | std::uint32_t{u16(what)} << 16;
    }
    void bytes(std::span<std::uint8_t> out, std::string_view) {
        if (!out.empty()) {
            std::memcpy(out.data(), m_at, out.size());
            m_at += out.size();
        }
    }

private:
    const std::uint8_t* m_at;
};

class ByteReader {
public:
    // baseOffset is added to positions in messages (a sub-span of a larger input).
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset = 0);
    // Reads the source from its start; the source must outlive the reader.
    explicit ByteReader(ByteSource& source);

    std::size_t position() const { return m_pos; }
    std::size_t offset() const { return m_base + m_pos; }
    std::size_t remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos == m_size; }
    bool ok() const { return !m_error.has_value(); }
    // Success, or the first failure recorded.
    ReadStatus status() const { return m_error ? ReadStatus(*m_error) : ReadStatus(); }
    // The first failure recorded; only when not ok().
    const ReadError& error() const { return *m_error; }

    // The common case inline: no failure yet and the bytes already at hand.
    std::uint8_t u8(std::string_view what) {
        if (!m_error && m_pos + 1 <= windowEnd()) {
            return at(m_pos++);
        }
        return u8Checked(what);
    }
    std::uint16_t u16(std::string_view what) {
        if (!m_error && m_pos + 2 <= windowEnd()) {
            const auto v = static_cast<std::uint16_t>(at(m_pos) | (at(m_pos + 1) << 8));
            m_pos += 2;
            return v;
        }
        return u16Checked(what);
    }
    std::int16_t i16(std::string_view what) { return static_cast<std::int16_t>(u16(what)); }
    // The next n bytes in place, stepped past, for a record of fixed fields decoded at once; the
    // window is pulled on from a source when they are not all at hand yet. Null, with the failure
    // recorded for what, when they are not there.
    const std::uint8_t* take(std::size_t n, std::string_view what) {
        if (const std::uint8_t* p = atHand(n)) {
            return p;
        }
        return require(n, what) ? atHand(n) : nullptr;
    }
    // The next n bytes in place, stepped past, when the input still holds them (pulled in from a
    // source); null, with nothing read and no failure recorded, when fewer remain or a failure is
    // recorded already (or a read error pulling them in, which is recorded for what). A record's
    // fixed part is taken so with one check and decoded through FieldReader; when it is short,
    // reading it field by field records where and in what it ends.
    const std::uint8_t* takeIfThere(std::size_t n, std::string_view what) {
        if (const std::uint8_t* p = atHand(n)) {
            return p;
        }
        return ok() && n <= remaining() && require(n, what) ? atHand(n) : nullptr;
    }
    std::uint32_t u32(std::string_view what);
    // Copies n bytes into out (resized to n). Checks n against what remains before allocating, and
    // records a failure when memory for them runs out.
    void bytes(std::size_t n, std::vector<std::uint8_t>& out, std::string_view what);
    // Copies exactly out.size() bytes.
    void bytes(std::span<std::uint8_t> out, std::string_view what);
    void skip(std::size_t n, std::string_view what);
    // A bounded sub-reader over the next n bytes, which this reader steps past. Over a source it
    // shares the window those bytes lie in, so it stays valid while this reader reads on.
    ByteReader sub(std::size_t n, std::string_view what);

    // True when n more bytes are there (pulled in from a source); otherwise records the failure
    // for what.
    bool require(std::size_t n, std::string_view what);
    // Records a failure that is not about length (an unknown type, a bad value), at the current
    // position unless an earlier failure is already recorded.
    void fail(std::string message);
    void failAt(std::size_t position, std::string message);

private:
    // The next n bytes, stepped past, when no failure is recorded and they are already at hand;
    // null otherwise, and nothing is read.
    const std::uint8_t* atHand(std::size_t n) {
        if (!m_error && m_pos + n <= windowEnd()) {
            const std::uint8_t* p = m_window.data() + (m_pos - m_windowAt);
            m_pos += n;
            return p;
        }
        return nullptr;
    }
    std::uint8_t u8Checked(std::string_view what);
    std::uint16_t u16Checked(std::string_view what);
    using Chunk = std::shared_ptr<const std::vector<std::uint8_t>>;
    ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset, Chunk keep);

    // The byte at position i, which must lie inside the window.
    std::uint8_t at(std::size_t i) const { return m_window[i - m_windowAt]; }
    std::size_t windowEnd() const { return m_windowAt + m_window.size(); }
    // Makes the window hold n bytes from the current position (a source only); false on a read
    // error, which is recorded for what.
    bool pull(std::size_t n, std::string_view what);
    // True when the input holds n more bytes, without pulling them in.
    bool fits(std::size_t n, std::string_view what);

    std::span<const std::uint8_t> m_window; // the bytes at hand, from position m_windowAt
    std::size_t m_windowAt = 0;
    std::size_t m_size = 0; // the length of the whole input
    std::size_t m_base = 0;
    std::size_t m_pos = 0;
    ByteSource* m_source = nullptr;
    Chunk m_chunk; // owns the window when it came from a source
    std::optional<ReadError> m_error;
};

} // namespace quillet::model
