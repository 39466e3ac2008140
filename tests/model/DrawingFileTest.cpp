/*
 * Exercises writing a drawing document to bytes and reading it back, checking exact offsets, sizes
 * and error positions rather than just success. Each test gets a fresh document, fills it through
 * the object functions or from a byte fixture, and passes it through the two helpers that wrap the
 * writer and reader. The layout under test is a fixed record of 17768 bytes followed by object
 * records, each a 20-byte header and then its geometry. The last tests feed cut and damaged input
 * and expect a refusal that names an offset and leaves the document as it was.
 */
#include "model/DrawingFile.h"
#include "model/ByteReader.h"
#include "model/ByteSource.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "support/DrawingFixtures.h"

#include <gtest/gtest.h>

namespace quillet::model {
namespace {

using testing::Bytes;
using testing::Header;

// Input of a declared length that holds data at its start and zeros after it, as a sparse file
// does; it counts the bytes a reader pulls from it.
class SparseSource final : public ByteSource {
public:
    SparseSource(std::vector<std::uint8_t> data, std::size_t size) : m_data(std::move(data)), m_size(size) {}
    std::size_t size() const override { return m_size; }
    // Fills the whole span whatever the offset, giving zeros past the stored data, and never
    // reports failure. The error string is therefore left unnamed and unused.
    bool read(std::size_t offset, std::span<std::uint8_t> out, std::string&) override {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = offset + i < m_data.size() ? m_data[offset + i] : 0;
        }
        // Counts the bytes asked for, zeros included, so reading ahead past the real data shows up
        // in the total.
        pulled += out.size();
        return true;
    }
    std::size_t pulled = 0;

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_size;
};

// Member order matters: shared is built from realiser and doc from shared, and C++ destroys them
// in reverse, so the document goes before the styles it was made with.
class DrawingFileTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    void SetUp() override { shared.openDocuments.add(*doc); }
    // Runs before the members are destroyed, so the list of open documents does not keep an entry
    // for a document that is gone.
    void TearDown() override { shared.openDocuments.remove(*doc); }

    // Reads into the fixture's own document, so a successful read replaces what a test built
    // there. Tests that need the earlier bytes must call Write first.
    ReadStatus Read(const std::vector<std::uint8_t>& bytes) {
        ByteReader in(bytes);
        return ReadDrawing(in, *doc);
    }
    std::vector<std::uint8_t> Write() {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteDrawing(out, *doc);
        return bytes;
    }
};

// Joins two bytes, low byte first: 0x02 then 0x01 gives 0x0102. Access goes through at(), so an
// offset past the end throws instead of reading stray memory.
std::uint16_t WordAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

TEST_F(DrawingFileTest, EmptyDrawingIsTheBareRecord) {
    const auto bytes = Write();
    // Stops the test on a wrong size, because the fixed offsets below, and the raw pointer at byte
    // 62 in particular, rely on the full record being there.
    ASSERT_EQ(bytes.size(), 17768u);
    EXPECT_EQ(WordAt(bytes, 0), 0);   // formatTag
    EXPECT_EQ(WordAt(bytes, 6), 1);   // rulerShown
    EXPECT_EQ(WordAt(bytes, 8), 1);   // gridShown
    EXPECT_EQ(WordAt(bytes, 10), 1);  // snapToGrid
    EXPECT_EQ(WordAt(bytes, 94), 8);  // currentFont.pointSize
    EXPECT_EQ(WordAt(bytes, 102), 0); // objectList
    // Builds the string up to the first zero byte, so this also needs the face name to be
    // zero-terminated in the record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[62])), "Helv");

    ASSERT_TRUE(Read(bytes));
    EXPECT_TRUE(doc->objects.empty());
    // No font is used, so reading resets the current font to Helv 10.
    EXPECT_EQ(doc->currentFont.pointSize, 10);
}

// Expected sizes are the record, a 20-byte header and the geometry. A rectangle's geometry is its
// 8-byte box. Text and point lists add a 2-byte count, so five characters take 10 + 5 + 1 for the
// closing byte, and four points take 10 + 4 * 4 = 26.
TEST_F(DrawingFileTest, FileSizesFollowThePayloadTable) {
    struct Case {
        const char* name;
        ObjectType type;
        std::size_t points, chars, expected;
    } cases[] = {
        {"rectangle", ObjectType::Rectangle, 0, 0, 17768 + 20 + 8},
        {"text of 5", ObjectType::Text, 0, 5, 17768 + 20 + 10 + 6},
        {"polygon of 4", ObjectType::Polygon, 4, 0, 17768 + 20 + 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the document between cases, so each size covers the record and exactly one
        // object.
        FreeDocumentObjects(*doc);
        DrawObject* o = CreateObject(*doc, c.type);
        if (auto* t = o->tryAs<TextGeometry>()) {
            t->text.assign(c.chars, 'x');
        }
        if (auto* p = o->tryAs<PointListGeometry>()) {
            p->points.resize(c.points);
        }
        EXPECT_EQ(Write().size(), c.expected);
    }
}

// Objects that never had handle words get even, nonzero ones from their place in the list, which
// wrap after 0x3C00 places: each record's geometry, next and previous words, and none before the
// first or after the last.
TEST_F(DrawingFileTest, NewObjectsGetHandleWordsFromTheirPlace) {
    // Goes 0x180 places past the wrap, so words on both sides of it are checked. Place 0x3BFF gets
    // 0x1000 + 4 * 0x3BFF = 0xFFFC, the last that fits in 16 bits, and place 0x3C00 starts again
    // at 0x1000.
    const std::size_t count = 0x3C00 + 0x180;
    for (std::size_t i = 0; i < count; ++i) {
        CreateObject(*doc, ObjectType::Rectangle);
    }
    doc->objects.at(5).handles = {0x0102, 0x0304, 0x0506}; // stored words are kept
    const auto bytes = Write();
    ASSERT_EQ(bytes.size(), 17768 + count * 28);
    const auto word = [](std::size_t place) {
        return static_cast<std::uint16_t>(0x1000 + 4 * (place % 0x3C00));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 17768 + i * 28;
        const bool kept = i == 5;
        ASSERT_EQ(WordAt(bytes, at + 14), kept ? 0x0102 : word(i)) << i;
        // The last record has 0 here even though its place would yield a word, since a nonzero
        // next word tells the reader that another record follows. Record 4 still expects word(5),
        // not the 0x0102 stored in object 5: a stored word affects only the record of the object
        // that holds it.
        ASSERT_EQ(WordAt(bytes, at + 16), i + 1 == count ? 0 : kept ? 0x0304 : word(i + 1)) << i;
        ASSERT_EQ(WordAt(bytes, at + 18), i == 0 ? 0 : kept ? 0x0506 : word(i + 0x100)) << i;
    }
}

// The longest point list and text that the tools and the editor can make are read back whole.
TEST_F(DrawingFileTest, TheLargestBlocksRoundTrip) {
    DrawObject* polygon = CreateObject(*doc, ObjectType::Polygon);
    auto& points = polygon->as<PointListGeometry>().points;
    for (std::size_t i = 0; i < kMaxPointCount; ++i) {
        // Gives each point its own coordinates, so a lost or shifted point is noticed. The last
        // index, 16380, becomes x 380 and y 16.
        points.push_back({static_cast<std::int16_t>(i % 1000), static_cast<std::int16_t>(i / 1000)});
    }
    DrawObject* text = CreateObject(*doc, ObjectType::Text);
    text->as<TextGeometry>().text.assign(kMaxTextLength, 'w');
    const auto bytes = Write();
    EXPECT_EQ(bytes.size(), 17768u + 20 + 10 + 65524 + 1 + 20 + 10 + 4 * 16381);
    ASSERT_TRUE(Read(bytes));
    ASSERT_EQ(doc->objects.size(), 2u);
    // The text comes first although it was created second, because CreateObject puts new objects
    // at the front of the list.
    EXPECT_EQ(doc->objects.front().as<TextGeometry>().text, std::string(65524, 'w'));
    const auto& back = doc->objects.at(1).as<PointListGeometry>().points;
    ASSERT_EQ(back.size(), 16381u);
    EXPECT_EQ(back.back().x, 16380 % 1000);
    EXPECT_EQ(back.back().y, 16);
}

// A drawing at the start of a huge input is read by pulling its records and little more; the rest
// is reported as ignored.
TEST_F(DrawingFileTest, ASourceIsReadOnlyAsFarAsTheRecordsGo) {
    CreateObject(*doc, ObjectType::Rectangle)->as<BoxGeometry>().box = {1, 2, 3, 4};
    auto& bitmap = CreateObject(*doc, ObjectType::Bitmap)->as<BitmapGeometry>().bitmap;
    bitmap.width = 1600;
    bitmap.height = 300;
    bitmap.widthBytes = 200;
    bitmap.bits.assign(200 * 300, 0x5A); // larger than one pull, so it passes the window
    bitmap.bits.back() = 0xA5;
    CreateObject(*doc, ObjectType::Text)->as<TextGeometry>().text = "after the bits";
    const auto bytes = Write();
    // Reading once from memory first makes the comparison fair: both outputs are then written from
    // a document that was itself read, not from one built by hand.
    ASSERT_TRUE(Read(bytes));
    const auto expected = Write(); // as read from memory, with the words reading rebuilds
    const std::size_t declared = std::size_t{1} << 30;
    SparseSource source(bytes, declared);
    ByteReader in(source);
    // Drops the objects of the first read, so the comparison below can only succeed with what came
    // from the source.
    FreeDocumentObjects(*doc);
    ASSERT_TRUE(ReadDrawing(in, *doc));
    EXPECT_EQ(Write(), expected);
    // Allows up to 64 KiB of reading ahead beyond the records, tiny next to the declared size of
    // 2^30 bytes. A reader that loaded the whole input would fail here.
    EXPECT_LE(source.pulled, bytes.size() + 64 * 1024);
    EXPECT_EQ(in.offset(), bytes.size());
    EXPECT_EQ(TrailingBytesNote(in), "byte " + std::to_string(bytes.size()) + ": " +
                                         std::to_string(declared - bytes.size()) +
                                         " bytes after the last record are ignored");
}

TEST_F(DrawingFileTest, EverythingRewritesByteForByte) {
    const auto fixture = quillet::testing::EverythingDrawing();
    const auto status = Read(fixture.bytes.data);
    ASSERT_TRUE(status) << status.error().toString();
    const auto rewritten = Write();
    ASSERT_EQ(rewritten.size(), fixture.bytes.size());
    for (std::size_t i = 0; i < rewritten.size(); ++i) {
        // The set holds the offset of a word's first byte, so a byte is skipped if it starts such
        // a word or is the second byte of one. The i > 0 test keeps i - 1 from wrapping round at
        // the first byte.
        if (fixture.ignoredWords.count(i) || (i > 0 && fixture.ignoredWords.count(i - 1))) {
            continue;
        }
        ASSERT_EQ(rewritten[i], fixture.bytes.data[i]) << "first difference at byte " << i;
    }
}

TEST_F(DrawingFileTest, EverythingReadsIntoTheModel) {
    const auto fixture = quillet::testing::EverythingDrawing();
    ASSERT_TRUE(Read(fixture.bytes.data));
    EXPECT_EQ(doc->objects.size(), fixture.objectCount);
    EXPECT_EQ(doc->rulerShown, 0);
    EXPECT_EQ(doc->originX, 720);
    EXPECT_EQ(doc->originY, 1440);
    // Session state is cleared on reading; the saved current font stays.
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(doc->selectionState, SelectionState::None);
    EXPECT_EQ(doc->rulerMarkShowCount, 0);
    EXPECT_EQ(doc->selectedObject, nullptr);
    for (const DrawObject& o : doc->objects) {
        EXPECT_EQ(o.selected, 0);
    }
    EXPECT_EQ(FaceNameString(doc->currentFont.faceName), "Tms Rmn");

    const auto& text = doc->objects.front().as<TextGeometry>();
    EXPECT_EQ(text.text, "Hello\r\nWorld");
    const DrawObject& bitmap = doc->objects.at(20);
    ASSERT_EQ(bitmap.type, ObjectType::Bitmap);
    EXPECT_EQ(bitmap.as<BitmapGeometry>().bitmap.widthBytes, 6);
    EXPECT_EQ(bitmap.as<BitmapGeometry>().bitmap.bits.size(), 60u);
    const DrawObject& fourPlanes = doc->objects.at(21);
    EXPECT_EQ(fourPlanes.as<BitmapGeometry>().bitmap.bits.size(), 16u);

    const auto& symbol = doc->objects.at(23).as<SymbolGeometry>();
    EXPECT_EQ(FixedTextString(symbol.libraryPath), "/home/user/Parts.qlb");
    ASSERT_EQ(symbol.children.size(), 3u);
    const auto& nested = symbol.children.at(2).as<SymbolGeometry>();
    ASSERT_EQ(nested.children.size(), 1u);
    EXPECT_EQ(nested.children.front().type, ObjectType::Rectangle);

    // Use counts are recomputed over the objects, symbol children included.
    EXPECT_EQ(doc->fontTable[0].useCount, 1);  // "Hi" inside the symbol
    EXPECT_EQ(doc->fontTable[1].useCount, 1);  // the top-level text
    // Style numbers in objects count from 1 while the tables count from 0, so fill 7 is entry 6
    // and fill 2 is entry 1.
    EXPECT_EQ(doc->brushTable[6].useCount, 1); // the nested rectangle's fill 7
    EXPECT_EQ(doc->brushTable[1].useCount, 4); // fill 2: the rounded rect and three open shapes
}

TEST_F(DrawingFileTest, SymbolChildrenFollowTheirSymbol) {
    // The written form of a symbol holding a Line and a Text, followed by a top-level Rectangle.
    DrawObject* rect = CreateObject(*doc, ObjectType::Rectangle);
    rect->as<BoxGeometry>().box = {1, 2, 3, 4};
    DrawObject* symbol = CreateObject(*doc, ObjectType::Symbol);
    auto& children = symbol->as<SymbolGeometry>().children;
    // MakeObject returns an object that belongs to no document yet; moving it into the children
    // hands ownership to the symbol.
    auto line = MakeObject(ObjectType::Line);
    auto text = MakeObject(ObjectType::Text);
    text->as<TextGeometry>().text = "ab";
    children.pushBack(std::move(line));
    children.pushBack(std::move(text));

    const auto bytes = Write();
    // Children are written straight after their symbol's 414-byte geometry and before the next
    // top-level object. The line takes 20 + 8 = 28 bytes and the text 20 + 10 + 2 + 1 = 33, which
    // puts the rectangle at 17768 + 434 + 28 + 33 = 18263.
    const std::size_t symbolAt = 17768, lineAt = symbolAt + 20 + 414, textAt = lineAt + 28,
                      rectAt = textAt + 33;
    EXPECT_NE(WordAt(bytes, 102), 0);
    EXPECT_EQ(WordAt(bytes, symbolAt), 22);
    EXPECT_NE(WordAt(bytes, symbolAt + 16), 0);       // next: the rectangle follows
    EXPECT_NE(WordAt(bytes, symbolAt + 20 + 412), 0); // children follow
    EXPECT_EQ(WordAt(bytes, lineAt), 1);
    EXPECT_NE(WordAt(bytes, lineAt + 16), 0);
    EXPECT_EQ(WordAt(bytes, textAt), 2);
    // The child list ends with its own zero next word, although the rectangle's record comes right
    // after it in the file.
    EXPECT_EQ(WordAt(bytes, textAt + 16), 0); // last child
    EXPECT_EQ(WordAt(bytes, rectAt), 3);
    EXPECT_EQ(WordAt(bytes, rectAt + 16), 0);
    EXPECT_EQ(bytes.size(), rectAt + 28);
}

// A read must either succeed entirely or leave the document alone, so the object and origin set
// here have to survive every failed attempt.
TEST_F(DrawingFileTest, EveryTruncationIsRefusedAndChangesNothing) {
    const auto fixture = quillet::testing::EverythingDrawing();
    DrawObject* keep = CreateObject(*doc, ObjectType::Rectangle);
    doc->originX = 99;
    // Inside the fixed record three lengths stand for the rest. From 17768 on, every length short
    // of the full file is tried, including the one where the record is whole but its first object
    // is missing.
    const std::vector<std::size_t> recordCuts = {0, 1, 17767};
    std::vector<std::size_t> cuts = recordCuts;
    for (std::size_t n = 17768; n < fixture.bytes.size(); ++n) {
        cuts.push_back(n);
    }
    for (const std::size_t n : cuts) {
        std::vector<std::uint8_t> cut(fixture.bytes.data.begin(),
                                      fixture.bytes.data.begin() + static_cast<long>(n));
        const auto status = Read(cut);
        ASSERT_FALSE(status) << "a file cut at " << n << " bytes was accepted";
        // The reported offset may be the cut itself but never beyond it, since no byte exists
        // there to complain about.
        ASSERT_LE(status.error().offset, n);
        ASSERT_EQ(doc->objects.size(), 1u);
        // Compares addresses, so an equal copy put in place of the original object would fail too.
        ASSERT_EQ(&doc->objects.front(), keep);
        ASSERT_EQ(doc->originX, 99);
    }
}

struct DamageCase {
    const char* name;
    Bytes objects;      // appended to an otherwise empty record with objectList set
    std::size_t offset; // where the error is reported, from the first object
    const char* messagePart;
};

TEST_F(DrawingFileTest, DamagedObjectsAreRefusedWithTheirOffset) {
    // Makes a header with every word but the type zero. The zero next word marks a last object, so
    // no further record is expected after it.
    auto header = [](int type) { return Header(type, 0, 0, 0, 0, 0, 0, 0); };
    std::vector<DamageCase> cases;
    cases.push_back({"unknown type", header(13), 0, "unknown object type 13"});
    cases.push_back({"type above the table", header(24), 0, "unknown object type 24"});
    {
        Bytes b = header(2);
        b.rect(0, 0, 1, 1).w(5000).raw("abc");
        // The count of 5000 is within the limit, so the error is placed at the missing characters:
        // 20 + 8 + 2 = 30. Counts over the limit, as in the cases further down, are reported at
        // the count word itself, byte 28.
        cases.push_back({"text longer than the file", b, 30, "characters of a text"});
    }
    {
        Bytes b = header(8);
        b.rect(0, 0, 1, 1).w(16000).w(1).w(2);
        cases.push_back({"point count larger than the file", b, 30, "points"});
    }
    // Counts whose block would not fit its 16-bit size, refused even when the bytes are there.
    {
        Bytes b = header(8);
        // Supplies all the bytes the count asks for, so only the limit can cause the refusal: 10 +
        // 4 * 16382 = 65538 does not fit in 16 bits.
        b.rect(0, 0, 1, 1).w(16382).zeros(4 * 16382);
        cases.push_back({"point count above 16381", b, 28, "16382 points"});
    }
    {
        Bytes b = header(10);
        b.rect(0, 0, 1, 1).w(65535).zeros(4 * 65535);
        cases.push_back({"point count of 65535", b, 28, "65535 points"});
    }
    {
        Bytes b = header(2);
        b.rect(0, 0, 1, 1).w(65525).zeros(65526);
        cases.push_back({"text longer than its block holds", b, 28, "65525 characters"});
    }
    {
        Bytes b = header(21);
        // A few bytes claim 32767 rows of 32766 bytes, over a billion for a single plane. The
        // error falls at 44, just past the bitmap's fixed fields, where the bits would start.
        b.rect(0, 0, 1, 1).w(0).w(0).w(32767).w(32767).w(32766).b(255).b(1).dw(0);
        cases.push_back({"bitmap bits larger than the file", b, 44, "bits of a bitmap"});
    }
    {
        Bytes b = header(21);
        b.rect(0, 0, 1, 1).w(0).w(0).w(10).w(-5).w(2).b(1).b(1).dw(0);
        cases.push_back({"negative bitmap height", b, 30, "negative size"});
    }
    {
        Bytes b = header(23);
        // The largest 32-bit count against two bytes of data. An end computed in 32 bits would
        // wrap round and look as if it fitted.
        b.rect(0, 0, 1, 1).w(0).w(8).w(1).w(1).w(0).dw(0xFFFFFFFFu).raw("xy");
        cases.push_back({"metafile count larger than the file", b, 42, "bits of a metafile"});
    }
    {
        Bytes b = header(22);
        // Gives 100 of the 414 bytes a symbol's geometry needs; the error points to where that
        // geometry starts, right after the header.
        b.zeros(100);
        cases.push_back({"symbol geometry cut short", b, 20, "symbol geometry"});
    }
    {
        // The 0x10 is the next word, so the reader must look for another header at byte 28, where
        // the file ends.
        Bytes b = Header(1, 0, 0, 0, 0, 0, 0x10, 0);
        b.rect(0, 0, 1, 1);
        cases.push_back({"next names a record that is not there", b, 28, "object header"});
    }
    {
        // Symbols nested far deeper than any drawing needs.
        Bytes b;
        for (int depth = 0; depth < 1000; ++depth) {
            b.append(header(22))
                .append(quillet::testing::SymbolGeometryBytes(0, 0, 1, 1, 0, "", "", 0, true));
        }
        // Each level takes 20 + 414 = 434 bytes, so the error lies at the header of the first
        // symbol beyond the allowed depth. Nesting has to be bounded by the reader, because the
        // file alone can ask for any depth.
        cases.push_back({"symbols nested 1000 deep", b, static_cast<std::size_t>(kMaxSymbolDepth) * 434,
                         "nested deeper"});
    }
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        quillet::testing::RecordBytes record;
        // Sets the objectList word; with zero there the record would describe an empty drawing and
        // the damaged objects would not be reached.
        record.word(102, 1);
        Bytes file = record.bytes();
        file.append(c.objects);
        const auto status = Read(file.data);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().offset, 17768 + c.offset) << status.error().message;
        // Looks for a part of the message only, so the wording around it can change without
        // breaking the case.
        EXPECT_NE(status.error().message.find(c.messagePart), std::string::npos) << status.error().message;
        EXPECT_TRUE(doc->objects.empty());
    }
}

} // namespace
} // namespace quillet::model
