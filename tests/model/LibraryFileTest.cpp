/*
 * Checks how a library is read from bytes and written back. Read and Write wrap the two library
 * functions around plain byte vectors, so a test can compare, patch or cut the bytes between the
 * two. A prepared sample is read into the model and rewritten, a library built in memory is
 * checked word by word against the layout, and a table of damaged inputs must each fail at a given
 * offset. The offsets are sums of part sizes, so a change to the layout has to be followed through
 * all of them.
 */
#include "model/LibraryFile.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "support/LibraryFixtures.h"

#include <gtest/gtest.h>

namespace quillet::model {
namespace {

using testing::BoxDrawing;
using testing::Bytes;
using testing::FixtureSymbol;
using testing::LibraryBytes;
using testing::SampleLibrary;

class LibraryFileTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};

    // The reader lives only for this call, and callers pass temporary vectors and go on using the
    // library afterwards, so the library must hold copies of what it needs from the bytes.
    Expected<std::unique_ptr<LibraryDocument>> Read(const std::vector<std::uint8_t>& bytes) {
        ByteReader in(bytes);
        return ReadLibrary(in, shared);
    }
    static std::vector<std::uint8_t> Write(const LibraryDocument& library) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteLibrary(out, library);
        return bytes;
    }
};

// Reads a 16-bit word with the low byte first: the bytes 0xF1, 0x43 give 0x43F1, which is 17393.
// An offset past the end throws through at() instead of reading beyond the vector.
std::uint16_t WordAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

TEST_F(LibraryFileTest, TheSampleReadsIntoTheModel) {
    auto read = Read(SampleLibrary().bytes.data);
    ASSERT_TRUE(read) << read.error().toString();
    const LibraryDocument& library = *read.value();
    EXPECT_EQ(library.modified, 0);
    EXPECT_EQ(library.current, 0u);
    EXPECT_EQ(library.lastSymbolNumber, 7);
    ASSERT_EQ(library.dependents.size(), 2u);
    EXPECT_EQ(FixedTextString(library.dependents[1].name), "/home/user/Other.qlb");
    EXPECT_EQ(library.dependents[1].entry, 4);
    ASSERT_EQ(library.symbols.size(), 3u);
    const SymbolEntry& first = *library.symbols[0];
    EXPECT_EQ(first.entryNumber, 2);
    EXPECT_EQ(first.readOnly, 1);
    EXPECT_EQ(DescriptionText(first), "Resistor, 10k");
    // These are positions in library.dependents, not entry numbers: this symbol refers to both
    // records of the table.
    EXPECT_EQ(first.dependentIndexes, (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(first.drawing->objects.size(), testing::EverythingDrawing().objectCount);
    // Object 23 is a symbol whose third child is again a symbol with a child of its own, so this
    // covers nesting deeper than one level.
    const auto& nested = first.drawing->objects.at(23).as<SymbolGeometry>();
    ASSERT_EQ(nested.children.size(), 3u);
    EXPECT_EQ(nested.children.at(2).as<SymbolGeometry>().children.size(), 1u);
    EXPECT_EQ(library.symbols[1]->entryNumber, 5);
    // A symbol stored without a description comes back with none at all, not with an empty text.
    EXPECT_FALSE(library.symbols[1]->description.has_value());
    EXPECT_EQ(library.symbols[1]->drawing->objects.front().as<BoxGeometry>().box,
              (Rect{100, 200, 1540, 920}));
    EXPECT_EQ(DescriptionText(*library.symbols[2]), "Capacitor");
    EXPECT_TRUE(library.symbols[2]->drawing->objects.empty());
    EXPECT_FALSE(IsLibraryChanged(library));
}

TEST_F(LibraryFileTest, TheSampleRewritesByteForByte) {
    const auto fixture = SampleLibrary();
    auto read = Read(fixture.bytes.data);
    ASSERT_TRUE(read) << read.error().toString();
    const auto rewritten = Write(*read.value());
    // The sizes must agree before the loop, which uses one index for both vectors.
    ASSERT_EQ(rewritten.size(), fixture.bytes.size());
    for (std::size_t i = 0; i < rewritten.size(); ++i) {
        // The set holds the offsets at which ignored two-byte words start, so a byte is skipped if
        // a word starts at it or just before it: an entry of 40 covers bytes 40 and 41. The test
        // for i > 0 keeps i - 1 from wrapping around at the first byte.
        if (fixture.ignoredWords.count(i) || (i > 0 && fixture.ignoredWords.count(i - 1))) {
            continue;
        }
        ASSERT_EQ(rewritten[i], fixture.bytes.data[i]) << "first difference at byte " << i;
    }
}

// A library made in the program: descriptions of N bytes are stored with length N + 1, none with
// length 0; the header and entries follow the layout; reading gives it all back.
TEST_F(LibraryFileTest, AMadeLibraryIsStoredAsTheLayoutSays) {
    auto library = NewLibrary(shared);
    ASSERT_TRUE(library);
    // currentSymbol() changes its meaning over the next lines: here it is symbol 1, and after
    // AddSymbol it is symbol 2, which gets the read-only mark, the rectangle and the dependent
    // index.
    library->currentSymbol().description = "Gate";
    ASSERT_TRUE(AddSymbol(*library, shared));
    library->currentSymbol().readOnly = 1;
    CreateObject(*library->currentSymbol().drawing, ObjectType::Rectangle)->as<BoxGeometry>().box = {1, 2, 3,
                                                                                                     4};
    library->dependents.push_back({0, 0, {}, 0});
    ASSERT_TRUE(SetFixedText(library->dependents[0].name, "Drawing3"));
    library->currentSymbol().dependentIndexes = {0};
    const auto bytes = Write(*library);

    EXPECT_EQ(WordAt(bytes, 0), 17393);
    EXPECT_NE(WordAt(bytes, 4), 0);  // firstSymbol
    EXPECT_EQ(WordAt(bytes, 6), 1);  // modified
    EXPECT_EQ(WordAt(bytes, 8), 1);  // dependentCount
    EXPECT_EQ(WordAt(bytes, 12), 2); // lastSymbolNumber
    // The first entry lies behind the type word (2), the header (268) and one dependent record
    // (134), so at 404.
    const std::size_t entry1 = 2 + 268 + 134;
    EXPECT_EQ(WordAt(bytes, entry1 + 6), 1);  // entryNumber
    EXPECT_NE(WordAt(bytes, entry1 + 12), 0); // nextSymbol
    EXPECT_EQ(WordAt(bytes, entry1 + 16), 5); // "Gate" and its NUL
    EXPECT_EQ(bytes.at(entry1 + 18 + 4), 0);
    // The first symbol takes a 16-byte entry, a 2-byte length, 5 bytes for "Gate" with its NUL and
    // 17768 bytes for a drawing without objects. It has no dependent indexes, so the second entry
    // starts at 404 + 17791 = 18195.
    const std::size_t entry2 = entry1 + 16 + 2 + 5 + 17768;
    EXPECT_EQ(WordAt(bytes, entry2 + 4), 1);  // readOnly
    EXPECT_EQ(WordAt(bytes, entry2 + 6), 2);  // entryNumber
    EXPECT_EQ(WordAt(bytes, entry2 + 8), 1);  // dependentIndexCount
    EXPECT_EQ(WordAt(bytes, entry2 + 12), 0); // the last entry
    EXPECT_EQ(WordAt(bytes, entry2 + 16), 0); // no description
    // With a description length of 0 no text bytes follow, and the index list starts right behind
    // the length word.
    EXPECT_EQ(WordAt(bytes, entry2 + 18), 0); // index 0
    // The second symbol adds one 2-byte index, and its drawing is 28 bytes longer than an empty
    // one because of the rectangle. The whole comes to 36011 bytes.
    EXPECT_EQ(bytes.size(), entry2 + 16 + 2 + 2 + 17768 + 20 + 8);

    auto back = Read(bytes);
    ASSERT_TRUE(back) << back.error().toString();
    const LibraryDocument& l = *back.value();
    ASSERT_EQ(l.symbols.size(), 2u);
    EXPECT_EQ(DescriptionText(*l.symbols[0]), "Gate");
    EXPECT_EQ(l.symbols[1]->readOnly, 1);
    EXPECT_EQ(l.symbols[1]->dependentIndexes, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(l.symbols[1]->drawing->objects.size(), 1u);
    EXPECT_EQ(FixedTextString(l.dependents[0].name), "Drawing3");
    EXPECT_EQ(l.lastSymbolNumber, 2);
    EXPECT_EQ(Write(l).size(), bytes.size());
}

// Each damage is refused as a whole, with where and why.
TEST_F(LibraryFileTest, DamagedLibrariesAreRefused) {
    const auto sample = SampleLibrary().bytes;
    const std::size_t symbol1 = testing::kSampleDependentsAt + 2 * 134;
    // Each call damages one word, low byte first, in a fresh copy, so no case carries the damage
    // of another.
    auto patched = [&](std::size_t at, int word) {
        Bytes b = sample;
        b.data.at(at) = static_cast<std::uint8_t>(word & 0xFF);
        b.data.at(at + 1) = static_cast<std::uint8_t>((word >> 8) & 0xFF);
        return b.data;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(sample.data.begin(),
                                         sample.data.begin() + static_cast<std::ptrdiff_t>(n));
    };
    // The last symbol's entry says another follows.
    FixtureSymbol only{1, 0, std::nullopt, {}, BoxDrawing(0, 0, 0, 0)};
    // With no dependent records the only entry starts at 2 + 268, and its word at 12 tells whether
    // another entry follows. A nonzero low byte is enough to make the reader go on, and it then
    // finds the bytes used up, so the error lies at their very end.
    auto endless = LibraryBytes({}, {only}, 1).bytes.data;
    endless.at(2 + 268 + 12) = 0x10;
    // A description without its NUL.
    auto unterminated =
        LibraryBytes({}, {FixtureSymbol{1, 0, std::string("ab"), {}, BoxDrawing(0, 0, 0, 0)}}, 1).bytes.data;
    // The text "ab" is stored as three bytes, and this overwrites the third, its NUL.
    unterminated.at(2 + 268 + 16 + 2 + 2) = 'c';
    // An object of an unknown type inside the second symbol's drawing.
    const std::size_t symbol2Drawing =
        symbol1 + 16 + 2 + 14 + 4 + testing::EverythingDrawing().bytes.size() + 16 + 2;
    // offset is where the error must be reported, which is the start of the part that failed: a
    // header cut at byte 100 is reported at 2, where it begins. An index of 2 fails against 2
    // records because only 0 and 1 exist. The drawing error says "symbol 2" by position in the
    // list, as that symbol's own number is 5.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t offset;
        const char* reason;
    } cases[] = {
        {"not a library", patched(0, 0), 0, "not that of a library"},
        {"truncated header", cut(100), 2, "the library header"},
        {"dependent count past the end", patched(8, 60000), 2 + 268, "the dependent records"},
        {"no symbol", patched(4, 0), 2, "holds no symbol"},
        {"description length past the end", cut(symbol1 + 16 + 2 + 5), symbol1 + 16 + 2,
         "a symbol description"},
        {"index beyond the table", patched(symbol1 + 16 + 2 + 14 + 2, 2), symbol1 + 16 + 2 + 14 + 2,
         "dependent index 2 lies beyond the 2 dependent records"},
        {"damaged drawing record", patched(symbol2Drawing + 17768, 99), symbol2Drawing + 17768,
         "symbol 2: unknown object type 99"},
        {"a list that never ends", endless, endless.size(), "a symbol entry"},
        {"description without its NUL", unterminated, 2 + 268 + 16 + 2, "does not end with a NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Read(c.bytes);
        ASSERT_FALSE(read);
        // The offset must match exactly, while the reason need only occur somewhere in the
        // message.
        EXPECT_EQ(read.error().offset, c.offset) << read.error().toString();
        EXPECT_NE(read.error().message.find(c.reason), std::string::npos) << read.error().toString();
    }
}

} // namespace
} // namespace quillet::model
