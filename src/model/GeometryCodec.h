#pragma once
// Rectangles, points and fixed text fields as the formats store them: words in order, text fields
// as their full width of bytes.

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/Geometry.h"

#include <array>
#include <span>
#include <string_view>

namespace quillet::model {

inline void WriteRect(ByteWriter& out, Rect r) {
    out.i16(r.left);
    out.i16(r.top);
    out.i16(r.right);
    out.i16(r.bottom);
}

inline void PutRect(FieldCursor& out, Rect r) {
    out.i16(r.left);
    out.i16(r.top);
    out.i16(r.right);
    out.i16(r.bottom);
}

// Reads from a ByteReader, or from a FieldReader over a part already bounds-checked.
template <class In> Rect ReadRect(In& in, std::string_view what) {
    Rect r;
    r.left = in.i16(what);
    r.top = in.i16(what);
    r.right = in.i16(what);
    r.bottom = in.i16(what);
    return r;
}

inline void WritePoint(ByteWriter& out, Point p) {
    out.i16(p.x);
    out.i16(p.y);
}

inline void PutPoint(FieldCursor& out, Point p) {
    out.i16(p.x);
    out.i16(p.y);
}

template <class In> Point ReadPoint(In& in, std::string_view what) {
    Point p;
    p.x = in.i16(what);
    p.y = in.i16(what);
    return p;
}

template <std::size_t N> void WriteFixed(ByteWriter& out, const std::array<char, N>& field) {
    out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(field.data()), N));
}

template <std::size_t N> void PutFixed(FieldCursor& out, const std::array<char, N>& field) {
    out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(field.data()), N));
}

template <std::size_t N> void ReadFixed(ByteReader& in, std::array<char, N>& field, std::string_view what) {
    in.bytes(std::span(reinterpret_cast<std::uint8_t*>(field.data()), N), what);
}

} // namespace quillet::model
