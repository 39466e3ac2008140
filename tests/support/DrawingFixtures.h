#pragma once
// Drawing files built from the format for tests: one that holds every kind of content, and the
// offsets whose words reading clears or rebuilds.

#include "support/FileBytesBuilder.h"

#include <set>

namespace quillet::testing {

struct DrawingFixture {
    Bytes bytes;
    std::set<std::size_t> ignoredWords; // offsets of words that reading clears or rebuilds
    std::size_t objectCount = 0;        // top-level objects
};

// Every object type, nested symbols, a 33 × 10 one-bit bitmap and a 16-colour 4-plane bitmap, a
// metafile, text with CR LF, all line-ending, hatch and dash codes, groups, a scrolled origin,
// hidden rulers, selected objects and reserved bytes that are not zero.
DrawingFixture EverythingDrawing();
// A drawing holding one unstyled Rectangle (type 3) with the box given, or no object at all when
// the box is empty.
DrawingFixture BoxDrawing(int left, int top, int right, int bottom);

} // namespace quillet::testing
