/*
 * Bounds reads by the input's length, then makes sure the bytes are in the window before decoding
 * or copying them. Control runs from fits to require to pull, and pull is reached only over a
 * source, since a reader over a span has its whole input as its window. Failures end in failAt,
 * which keeps the first; from then on fits refuses and the position stays put.
 */
#include "model/ByteReader.h"

#include <algorithm>
#include <new>
#include <string>

namespace quillet::model {

namespace {

// How much a reader over a source pulls in at a time when a read needs less.
constexpr std::size_t kPullSize = 64 * 1024;

} // namespace

std::string ReadError::toString() const {
    return "byte " + std::to_string(offset) + ": " + message;
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset)
    : m_window(bytes), m_size(bytes.size()), m_base(baseOffset) {}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t baseOffset, Chunk keep)
    : m_window(bytes), m_size(bytes.size()), m_base(baseOffset), m_chunk(std::move(keep)) {}

// The window starts empty, so the first read that needs bytes pulls them.
ByteReader::ByteReader(ByteSource& source) : m_size(source.size()), m_source(&source) {}

bool ByteReader::fits(std::size_t n, std::string_view what) {
    if (!ok()) {
        return false;
    }
    // Comparing n with what remains cannot wrap for a huge n; require forms m_pos + n only after
    // this has passed.
    if (n <= remaining()) {
        return true;
    }
    fail("the data ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
         std::to_string(remaining()) + " left)");
    return false;
}

bool ByteReader::require(std::size_t n, std::string_view what) {
    if (!fits(n, what)) {
        return false;
    }
    return m_pos + n <= windowEnd() || pull(n, what);
}

bool ByteReader::pull(std::size_t n, std::string_view what) {
    // The unread rest of the window moves to the front of the new one; what was read is dropped.
    const std::size_t keep = windowEnd() > m_pos ? windowEnd() - m_pos : 0;
    // With 10 unread bytes at hand, n = 20 and 100000 remaining, want is 65536: the 10 are kept
    // and 65526 are read after them. Near the end remaining() caps it, still at n or more because
    // fits has passed.
    const std::size_t want = std::min(std::max(n, kPullSize), remaining());
    // A fresh buffer each time, because readers made by sub may still point into the old one.
    auto chunk = std::make_shared<std::vector<std::uint8_t>>(want);
    if (keep > 0) {
        std::copy_n(m_window.begin() + static_cast<std::ptrdiff_t>(m_pos - m_windowAt), keep, chunk->begin());
    }
    std::string why;
    if (!m_source->read(m_pos + keep, std::span(*chunk).subspan(keep), why)) {
        fail("cannot read " + std::string(what) + ": " + why);
        return false;
    }
    // The window changes only after the read succeeds, so a failed pull leaves it matching its old
    // position.
    m_windowAt = m_pos;
    m_window = *chunk;
    m_chunk = std::move(chunk);
    return true;
}

void ByteReader::fail(std::string message) {
    failAt(m_pos, std::move(message));
}

void ByteReader::failAt(std::size_t position, std::string message) {
    if (ok()) {
        m_error = ReadError{m_base + position, std::move(message)};
    }
}

std::uint8_t ByteReader::u8Checked(std::string_view what) {
    if (!require(1, what)) {
        return 0;
    }
    return at(m_pos++);
}

std::uint16_t ByteReader::u16Checked(std::string_view what) {
    if (!require(2, what)) {
        return 0;
    }
    const auto v = static_cast<std::uint16_t>(at(m_pos) | (at(m_pos + 1) << 8));
    m_pos += 2;
    return v;
}

std::uint32_t ByteReader::u32(std::string_view what) {
    if (!require(4, what)) {
        return 0;
    }
    // Each byte is widened before its shift, since 0x80 or more shifted by 24 would not fit a
    // signed int.
    const std::uint32_t v =
        static_cast<std::uint32_t>(at(m_pos)) | static_cast<std::uint32_t>(at(m_pos + 1)) << 8 |
        static_cast<std::uint32_t>(at(m_pos + 2)) << 16 | static_cast<std::uint32_t>(at(m_pos + 3)) << 24;
    m_pos += 4;
    return v;
}

void ByteReader::bytes(std::size_t n, std::vector<std::uint8_t>& out, std::string_view what) {
    if (!fits(n, what)) {
        out.clear();
        return;
    }
    const bool atHand = m_pos + n <= windowEnd();
    try {
        if (atHand) {
            // Copied in once, with no zeros written first.
            const std::uint8_t* p = m_window.data() + (m_pos - m_windowAt);
            out.assign(p, p + n);
            m_pos += n;
            return;
        }
        // Bytes not all at hand need the room first; the span overload below then fills it.
        out.resize(n);
    } catch (const std::bad_alloc&) {
        out.clear();
        out.shrink_to_fit();
        fail("there is not enough memory for " + std::string(what) + " (" + std::to_string(n) + " bytes)");
        return;
    }
    bytes(std::span(out), what);
    if (!ok()) {
        out.clear();
    }
}

void ByteReader::bytes(std::span<std::uint8_t> out, std::string_view what) {
    const std::size_t n = out.size();
    if (!fits(n, what)) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    // Large blocks from a source go straight into out rather than through the window.
    const std::size_t inWindow = windowEnd() > m_pos ? std::min(n, windowEnd() - m_pos) : 0;
    // With 10 bytes in the window and n = 100000, the 10 are copied and 99990 read directly. The
    // window is left behind m_pos, so the next pull keeps nothing of it.
    if (inWindow < n && m_source != nullptr && n > kPullSize) {
        std::copy_n(m_window.begin() + static_cast<std::ptrdiff_t>(m_pos - m_windowAt), inWindow,
                    out.begin());
        std::string why;
        if (!m_source->read(m_pos + inWindow, out.subspan(inWindow), why)) {
            fail("cannot read " + std::string(what) + ": " + why);
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            return;
        }
        m_pos += n;
        return;
    }
    if (!require(n, what)) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return;
    }
    std::copy_n(m_window.begin() + static_cast<std::ptrdiff_t>(m_pos - m_windowAt), n, out.begin());
    m_pos += n;
}

void ByteReader::skip(std::size_t n, std::string_view what) {
    if (fits(n, what)) {
        m_pos += n; // bytes skipped are never pulled from a source
    }
}

ByteReader ByteReader::sub(std::size_t n, std::string_view what) {
    if (!require(n, what)) {
        // This empty reader reports ok() itself; the failure is recorded only in the parent.
        return ByteReader({}, offset());
    }
    // The inner window starts at its own position 0, so offset() is passed as its base to keep
    // error positions relative to the whole input. Sharing m_chunk keeps the bytes alive when this
    // reader pulls again.
    ByteReader inner(m_window.subspan(m_pos - m_windowAt, n), offset(), m_chunk);
    m_pos += n;
    return inner;
}

} // namespace quillet::model
