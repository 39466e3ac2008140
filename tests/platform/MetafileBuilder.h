/*
 * Params gathers the parameter bytes of one record; MetafileBuilder puts the size and function
 * words in front and appends the result to one growing run of bytes. Each record added goes
 * through raw(), which also tracks the largest size word, so bytes() can write a header that fits.
 * Nothing checks the parameters against the function: a test can write a count, an index or a size
 * word that lies, and damaged input is made that way. Where a record holds a call's arguments last
 * first, the caller does the reversing.
 */
#pragma once
// Metafile bytes built from the format, record by record, for the player's tests and the seed
// corpus of its fuzz target.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quillet::testing {

// Record functions, as the format numbers them.
inline constexpr std::uint16_t kEof = 0x0000;
inline constexpr std::uint16_t kSaveDc = 0x001E;
inline constexpr std::uint16_t kSetBkMode = 0x0102;
inline constexpr std::uint16_t kSetMapMode = 0x0103;
inline constexpr std::uint16_t kSetRop2 = 0x0104;
inline constexpr std::uint16_t kSetPolyFillMode = 0x0106;
inline constexpr std::uint16_t kRestoreDc = 0x0127;
inline constexpr std::uint16_t kSelectObject = 0x012D;
inline constexpr std::uint16_t kSetTextAlign = 0x012E;
inline constexpr std::uint16_t kDeleteObject = 0x01F0;
inline constexpr std::uint16_t kSetBkColor = 0x0201;
inline constexpr std::uint16_t kSetTextColor = 0x0209;
inline constexpr std::uint16_t kSetWindowOrg = 0x020B;
inline constexpr std::uint16_t kSetWindowExt = 0x020C;
inline constexpr std::uint16_t kSetViewportOrg = 0x020D;
inline constexpr std::uint16_t kSetViewportExt = 0x020E;
inline constexpr std::uint16_t kLineTo = 0x0213;
inline constexpr std::uint16_t kMoveTo = 0x0214;
inline constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
inline constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
inline constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
inline constexpr std::uint16_t kPolygon = 0x0324;
inline constexpr std::uint16_t kPolyline = 0x0325;
inline constexpr std::uint16_t kScaleViewportExt = 0x0412;
inline constexpr std::uint16_t kExcludeClipRect = 0x0415;
inline constexpr std::uint16_t kIntersectClipRect = 0x0416;
inline constexpr std::uint16_t kEllipse = 0x0418;
inline constexpr std::uint16_t kRectangle = 0x041B;
inline constexpr std::uint16_t kTextOut = 0x0521;
inline constexpr std::uint16_t kPolyPolygon = 0x0538;
inline constexpr std::uint16_t kRoundRect = 0x061C;
inline constexpr std::uint16_t kPatBlt = 0x061D;
inline constexpr std::uint16_t kArc = 0x0817;
inline constexpr std::uint16_t kPie = 0x081A;
inline constexpr std::uint16_t kChord = 0x0830;
inline constexpr std::uint16_t kDibBitBlt = 0x0940;
inline constexpr std::uint16_t kExtTextOut = 0x0A32;
inline constexpr std::uint16_t kDibStretchBlt = 0x0B41;
inline constexpr std::uint16_t kStretchDib = 0x0F43;

inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kPatInvert = 0x005A0049;

// Little-endian parameter bytes.
struct Params {
    std::vector<std::uint8_t> bytes;
    // Only the low 16 bits are kept, so one method serves signed coordinates and unsigned counts:
    // -2 becomes FE FF, and 65535 becomes FF FF.
    Params& w(int v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        return *this;
    }
    Params& d(std::uint32_t v) { return w(static_cast<int>(v & 0xFFFF)).w(static_cast<int>(v >> 16)); }
    Params& b(int v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // The text bytes, padded to a whole word.
    Params& text(std::string_view s) {
        // No length is written; the caller puts the count in a word of its own, so it can be the
        // true 5 for a padded "Hello" or a wrong 40 for two letters.
        bytes.insert(bytes.end(), s.begin(), s.end());
        if (s.size() % 2 != 0) {
            bytes.push_back(0);
        }
        return *this;
    }
    Params& words(std::initializer_list<int> ws) {
        for (const int v : ws) {
            w(v);
        }
        return *this;
    }
};

inline Params P(std::initializer_list<int> ws) {
    return Params().words(ws);
}

// A colour as the format stores it: red, green, blue, then a zero byte.
inline std::uint32_t ColorRef(int r, int g, int b) {
    // Each part must lie in 0 to 255, or it would spill into its neighbour: 16, 32, 48 gives
    // 0x00302010.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// Builds metafile bytes record by record; the header's size and largest record follow what was
// added, the object count is given.
class MetafileBuilder {
public:
    explicit MetafileBuilder(int objects = 0) : m_objects(objects) {}

    // Pads an odd byte so the size word can count whole words, three of them for the record's own
    // head: four parameters give 7. params is a copy, so the caller's bytes stay as they were.
    MetafileBuilder& add(std::uint16_t function, Params params = {}) {
        if (params.bytes.size() % 2 != 0) {
            params.b(0);
        }
        return raw(static_cast<std::uint32_t>(3 + params.bytes.size() / 2), function, params);
    }
    // A record with the size word as given, whatever its parameters.
    MetafileBuilder& raw(std::uint32_t words, std::uint16_t function, const Params& params) {
        Params head;
        head.d(words).w(function);
        m_records.insert(m_records.end(), head.bytes.begin(), head.bytes.end());
        m_records.insert(m_records.end(), params.bytes.begin(), params.bytes.end());
        // The size word counts even when it is false, so a record claiming 40 words raises the
        // header's largest record to 40.
        m_largest = std::max(m_largest, words);
        return *this;
    }
    // The header's 18 bytes and the records so far, without the end record that bytes() may add;
    // this is the offset where the next record will start.
    std::size_t size() const { return 18 + m_records.size(); }

    // The end record goes into a copy, so the builder can be extended and asked again. The
    // header's total is in words: one 7-word record and the 3-word end record give (18 + 20) / 2 =
    // 19.
    std::vector<std::uint8_t> bytes(bool withEof = true) const {
        std::vector<std::uint8_t> records = m_records;
        if (withEof) {
            Params eof;
            eof.d(3).w(kEof);
            records.insert(records.end(), eof.bytes.begin(), eof.bytes.end());
        }
        Params header;
        header.w(1).w(9).w(0x0300).d(static_cast<std::uint32_t>((18 + records.size()) / 2)).w(m_objects);
        header.d(m_largest).w(0);
        std::vector<std::uint8_t> out = header.bytes;
        out.insert(out.end(), records.begin(), records.end());
        return out;
    }

private:
    int m_objects;
    // Starts at the 3 words of the end record, which bytes() appends without passing through
    // raw().
    std::uint32_t m_largest = 3;
    std::vector<std::uint8_t> m_records;
};

// A packed device-independent bitmap: 40-byte header, no colour table, 24-bit rows padded to 4 bytes.
inline Params TrueColourDib(int width, int height) {
    Params p;
    p.d(40).d(static_cast<std::uint32_t>(width)).d(static_cast<std::uint32_t>(height)).w(1).w(24);
    p.d(0).d(0).d(0).d(0).d(0).d(0);
    // Rounds a row up to a multiple of 4: width 2 needs 6 bytes and takes 8, width 4 takes exactly
    // 12. A negative height marks rows stored top first, and only its magnitude counts below.
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int i = 0; i < stride * (height < 0 ? -height : height); ++i) {
        p.b(i);
    }
    return p;
}

} // namespace quillet::testing
