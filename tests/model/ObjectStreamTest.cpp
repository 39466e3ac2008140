/*
 * Checks how objects are written as a chain of binary records and read back, either as a new list
 * or over objects that already exist. Tests add objects to a source document, turn them into bytes
 * and mostly read those into a second document with style tables of its own, so a style index
 * copied without its values shows up as a wrong or missing entry. Records follow the list from
 * front to back, the reverse of the order in which objects were added. Byte offsets in the
 * expectations rest on a 20-byte header that opens each record.
 */
#include "model/ObjectStream.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "support/FileBytesBuilder.h"

#include <gtest/gtest.h>

namespace quillet::model {
namespace {

using testing::Bytes;
using testing::Header;

// Both documents share one SharedStyles and are registered with it as open for the length of a
// test. TearDown runs before the fixture's members are destroyed, so neither document is still
// registered when it goes.
class ObjectStreamTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> source = NewDrawingDocument(shared);
    std::unique_ptr<DrawingDocument> target = NewDrawingDocument(shared);
    void SetUp() override {
        shared.openDocuments.add(*source);
        shared.openDocuments.add(*target);
    }
    void TearDown() override {
        shared.openDocuments.remove(*source);
        shared.openDocuments.remove(*target);
    }

    // With all false, only objects whose selected flag is set are written. dx and dy are
    // subtracted from the coordinates on the way out, so a left edge of 100 with dx 50 is written
    // as 50.
    std::vector<std::uint8_t> Stream(bool all = true, std::int16_t dx = 0, std::int16_t dy = 0) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteObjectStream(out, *source, all, dx, dy, source->objects);
        return bytes;
    }
    // The stream of objects that belong to the target document.
    std::vector<std::uint8_t> TargetStream(const ObjectList& objects) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteObjectStream(out, *target, true, 0, 0, objects);
        return bytes;
    }
    // Braced options at the call sites give, in order, the selected flag for the objects read, the
    // paste method and the symbol hooks.
    Expected<ObjectList> ReadInto(DrawingDocument& d, const std::vector<std::uint8_t>& bytes,
                                  StreamReadOptions options = {}) {
        ByteReader in(bytes);
        return ReadObjectStream(in, d, options);
    }
    DrawObject& Add(ObjectType type) { return *CreateObject(*source, type); }
};

// Reads a little-endian word: the bytes 0x04 0x10 give 0x1004. The at calls throw on an offset
// past the end, which fails the test instead of reading stray memory.
std::uint16_t WordAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// One object of each type; the written record has the documented size and SerializedSize agrees.
TEST_F(ObjectStreamTest, RecordSizesMatchSerializedSize) {
    // The sizes add up from a 20-byte header, 4 bytes for each point, 8 for a rectangle, 2 for a
    // count and 10 each for a pen and a brush. A polygon of 4 points is 20 + 8 + 2 + 16 + 10 + 10
    // = 66, while a segment of 4 points is 56 because it carries no brush.
    struct Case {
        ObjectType type;
        std::size_t count; // points, characters or metafile bytes
        std::size_t expected;
    } cases[] = {
        {ObjectType::Line, 0, 38},        {ObjectType::Text, 2, 75},        {ObjectType::Rectangle, 0, 48},
        {ObjectType::RoundedRect, 0, 48}, {ObjectType::Circle, 0, 48},      {ObjectType::Arc, 0, 46},
        {ObjectType::Pie, 0, 56},         {ObjectType::Polygon, 4, 66},     {ObjectType::Segment, 4, 56},
        {ObjectType::Bezier, 4, 56},      {ObjectType::OpenCurve, 1, 44},   {ObjectType::ClosedCurve, 3, 62},
        {ObjectType::Metafile, 200, 242}, {ObjectType::Bitmap, 0, 44 + 60}, {ObjectType::Symbol, 0, 434},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ObjectTypeName(c.type)));
        FreeDocumentObjects(*source);
        DrawObject& o = Add(c.type);
        if (auto* t = o.tryAs<TextGeometry>()) {
            t->text.assign(c.count, 'H');
            // For a text object, pen holds an index into the font table, not the pen table.
            o.pen = *FindOrAddFont(*source, "Helv", 10, 0, 0, 0);
        } else if (auto* p = o.tryAs<PointListGeometry>()) {
            p->points.resize(c.count);
        } else if (auto* m = o.tryAs<MetafileGeometry>()) {
            m->picture.bits.resize(c.count);
        } else if (auto* b = o.tryAs<BitmapGeometry>()) {
            b->bitmap.width = 33;
            b->bitmap.height = 10;
            b->bitmap.widthBytes = 6;
            b->bitmap.bits.resize(60);
        }
        EXPECT_EQ(Stream().size(), c.expected);
        EXPECT_EQ(SerializedSize(o), c.expected);
    }
}

TEST_F(ObjectStreamTest, SymbolSizeIncludesItsChildren) {
    DrawObject& symbol = Add(ObjectType::Symbol);
    symbol.as<SymbolGeometry>().children.pushBack(MakeObject(ObjectType::Rectangle));
    // The symbol's own 434 bytes plus 48 for the rectangle inside it.
    EXPECT_EQ(SerializedSize(symbol), 482u);
    EXPECT_EQ(Stream().size(), 482u);
}

TEST_F(ObjectStreamTest, LineWithDefaultPenAddsNoPen) {
    Add(ObjectType::Line).as<LineGeometry>() = {{1, 2}, {3, 4}};
    const auto bytes = Stream();
    ASSERT_EQ(bytes.size(), 38u);
    auto list = ReadInto(*target, bytes);
    ASSERT_TRUE(list);
    ASSERT_EQ(list.value().size(), 1u);
    EXPECT_EQ(list.value().front().pen, 0);
    EXPECT_EQ(list.value().front().as<LineGeometry>().p2, (Point{3, 4}));
    // Pen 0 stands for the default and has no table entry. Its record carries zeros, and a reader
    // that looked those up as a real pen would leave an entry in use here.
    for (const PenEntry& e : target->penTable) {
        EXPECT_FALSE(e.inUse);
    }
}

TEST_F(ObjectStreamTest, StylesTravelByValue) {
    // The target already has a red pen at index 2; the source's red pen is its index 1.
    ASSERT_EQ(*FindOrAddPen(*target, 0, 0, 0, 0, 255), 1);
    ASSERT_EQ(*FindOrAddPen(*target, 0, 0, 255, 0, 0), 2);
    DrawObject& rect = Add(ObjectType::Rectangle);
    // This is the source's first pen, so red becomes index 1 here. In the target index 1 is blue,
    // and copying the bare number would change the colour.
    rect.pen = *FindOrAddPen(*source, 0, 0, 255, 0, 0);
    rect.fill = *FindOrAddBrush(*source, 0, 3, 0, 128, 0);
    DrawObject& text = Add(ObjectType::Text);
    text.as<TextGeometry>().text = "Hi";
    text.pen = *FindOrAddFont(*source, "Courier", 12, kFontItalic, 0x31, 0);

    auto list = ReadInto(*target, Stream(), {1});
    ASSERT_TRUE(list);
    const DrawObject& readText = list.value().at(0);
    const DrawObject& readRect = list.value().at(1);
    EXPECT_EQ(readRect.pen, 2); // the red pen the target already had
    // Stops the test before fill - 1u is used as an index: brush indexes count from 1, and 0,
    // meaning no fill, would wrap round to a huge number. Font indexes count from 0, so the text's
    // pen is used below as it stands.
    ASSERT_GE(readRect.fill, 1);
    EXPECT_EQ(target->brushTable[readRect.fill - 1u].hatch, 3);
    EXPECT_EQ(target->brushTable[readRect.fill - 1u].green, 128);
    const FontEntry& font = target->fontTable.at(readText.pen);
    EXPECT_EQ(FaceNameString(font.faceName), "Courier");
    EXPECT_EQ(font.styleBits, kFontItalic);
    EXPECT_EQ(readText.selected, 1);
}

// Records that share style indexes each carry their entries' values; pen 0, no fill and an index
// past the table carry zeros, and a font index past the table the current font.
TEST_F(ObjectStreamTest, RecordsRepeatingStyleIndexesCarryTheirOwnEntries) {
    const std::uint16_t red = *FindOrAddPen(*source, 0, 0, 255, 0, 0);
    const std::uint16_t blue = *FindOrAddPen(*source, 0, 0, 0, 0, 255);
    const std::uint16_t green = *FindOrAddBrush(*source, 0, 0, 0, 200, 0);
    struct Record {
        std::uint16_t pen;
        std::uint16_t fill;
    };
    // Back to front, as Add puts each one in front.
    const Record records[] = {{red, green}, {blue, green}, {red, 0}, {0, green}, {300, 300}, {blue, 0}};
    // Pens and fills come back after records that used others or none, so a writer that held on to
    // the entry of the record before would put out wrong values.
    for (const Record& r : records) {
        DrawObject& o = Add(ObjectType::Rectangle);
        o.pen = r.pen;
        o.fill = r.fill;
    }
    Add(ObjectType::Text).pen = 400;
    const auto bytes = Stream();
    // The text first: 20 + 11 + a 42-byte font entry; then 48-byte rectangles, front to back.
    ASSERT_EQ(bytes.size(), 73u + 6 * 48u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[31]), 4), "Helv");
    const std::array<std::uint8_t, 3> none{0, 0, 0};
    const std::array<std::uint8_t, 3> redRgb{255, 0, 0};
    const std::array<std::uint8_t, 3> blueRgb{0, 0, 255};
    const std::array<std::uint8_t, 3> greenRgb{0, 200, 0};
    const std::array<std::array<std::uint8_t, 3>, 2> expected[] = {{blueRgb, none},     {none, none},
                                                                   {none, greenRgb},    {redRgb, none},
                                                                   {blueRgb, greenRgb}, {redRgb, greenRgb}};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each rectangle has its pen entry 28 bytes in, after the header and the box, and its
        // brush entry 10 bytes later; both keep their colour from their second byte on. For i = 1
        // the pen is at 73 + 48 + 28 = 149 and the fill colour at 160 to 162.
        const std::size_t pen = 73 + 48 * i + 28;
        EXPECT_EQ((std::array<std::uint8_t, 3>{bytes[pen + 1], bytes[pen + 2], bytes[pen + 3]}),
                  expected[i][0]);
        EXPECT_EQ((std::array<std::uint8_t, 3>{bytes[pen + 11], bytes[pen + 12], bytes[pen + 13]}),
                  expected[i][1]);
    }
}

TEST_F(ObjectStreamTest, WriterShiftsCoordinatesButNotTheObjects) {
    DrawObject& symbol = Add(ObjectType::Symbol);
    symbol.as<SymbolGeometry>().box = {1000, 1000, 2000, 2000};
    auto child = MakeObject(ObjectType::Rectangle);
    child->as<BoxGeometry>().box = {5, 6, 7, 8};
    symbol.as<SymbolGeometry>().children.pushBack(std::move(child));
    DrawObject& arc = Add(ObjectType::Arc);
    arc.as<ArcGeometry>() = {{0, 0, 600, 600}, {300, 400}, {10, 20}};
    DrawObject& rect = Add(ObjectType::Rectangle);
    rect.as<BoxGeometry>().box = {100, 100, 200, 200};

    // Shifted by (50, 80), the corners (100, 100) and (200, 200) are written as (50, 20) and (150,
    // 120). The rectangle is the front object, so its box lies right after the first header, at
    // byte 20.
    const auto bytes = Stream(true, 50, 80);
    quillet::testing::Bytes expectRect;
    expectRect.rect(50, 20, 150, 120);
    EXPECT_TRUE(std::equal(expectRect.data.begin(), expectRect.data.end(), bytes.begin() + 20));
    EXPECT_EQ(rect.as<BoxGeometry>().box, (Rect{100, 100, 200, 200}));

    auto list = ReadInto(*target, Stream(true, 100, 100));
    ASSERT_TRUE(list);
    EXPECT_EQ(list.value().at(1).as<ArcGeometry>().start, (Point{200, 300}));
    const auto& readSymbol = list.value().at(2).as<SymbolGeometry>();
    EXPECT_EQ(readSymbol.box, (Rect{900, 900, 1900, 1900}));
    // The symbol's box moves by the shift, but its child's coordinates are written as they are.
    EXPECT_EQ(readSymbol.children.front().as<BoxGeometry>().box, (Rect{5, 6, 7, 8}));
}

TEST_F(ObjectStreamTest, SelectedOnlyEndsWithTheLastWrittenRecord) {
    Add(ObjectType::Rectangle); // back-most, unselected
    Add(ObjectType::Line).selected = 1;
    Add(ObjectType::Circle).selected = 1; // front-most
    const auto bytes = Stream(false);
    ASSERT_EQ(bytes.size(), 48u + 38u);
    // The word at offset 16 tells the reader whether another record follows. The line is the last
    // one selected, so its word must be 0 even though an unselected rectangle lies behind it in
    // the list; otherwise the reader would look for a third record past the end of the bytes.
    EXPECT_NE(WordAt(bytes, 16), 0);
    EXPECT_EQ(WordAt(bytes, 48 + 16), 0);
    auto list = ReadInto(*target, bytes);
    ASSERT_TRUE(list);
    EXPECT_EQ(list.value().size(), 2u);
}

// The handle words of new objects come from their places in the list, the unselected ones counted.
TEST_F(ObjectStreamTest, SelectedRecordsTakeHandleWordsFromTheirPlaces) {
    Add(ObjectType::Rectangle).selected = 1; // place 2
    Add(ObjectType::Rectangle);              // place 1, unselected
    Add(ObjectType::Rectangle).selected = 1; // place 0
    const auto bytes = Stream(false);
    ASSERT_EQ(bytes.size(), 2 * 48u);
    // Each place stands for 0x1000 plus 4 times its number, so place 0 gives 0x1000 and place 2
    // gives 0x1008.
    EXPECT_EQ(WordAt(bytes, 14), 0x1000);
    // Names the next place in the list, 1, although the object there is unselected and gets no
    // record. The word shows that more follows, but it does not match the next record's own word,
    // 0x1008.
    EXPECT_EQ(WordAt(bytes, 16), 0x1004);
    EXPECT_EQ(WordAt(bytes, 18), 0);
    EXPECT_EQ(WordAt(bytes, 48 + 14), 0x1008);
    EXPECT_EQ(WordAt(bytes, 48 + 16), 0);
    EXPECT_EQ(WordAt(bytes, 48 + 18), 0x1000 + 4 * 0x102);
}

// A write into storage made for exactly its bytes (an undo buffer, the clipboard's block) fills it
// without growing it, and leaves no room it made past its records; a write with no storage made
// grows its own and also ends at its last record.
TEST_F(ObjectStreamTest, AWriteFillsStorageOfItsSizeWithoutGrowingIt) {
    for (int i = 0; i < 3; ++i) {
        Add(ObjectType::Rectangle).selected = 1;
        Add(ObjectType::Text).as<TextGeometry>().text = "abc";
    }
    const std::size_t size = SerializedSize(source->objects);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    // A growing vector would move its elements, so an unchanged address shows that no reallocation
    // took place.
    const std::uint8_t* storage = bytes.data();
    ByteWriter out(bytes);
    WriteObjectStream(out, *source, true, 0, 0, source->objects);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.capacity(), size);
    EXPECT_EQ(bytes.data(), storage);
    EXPECT_EQ(Stream(), bytes);

    std::vector<std::uint8_t> selected;
    selected.reserve(size);
    ByteWriter selectedOut(selected);
    // The room covers all six objects, but just the three rectangles are written, so the vector
    // ends at 144 bytes with capacity to spare.
    const SelectedWrite found =
        WriteSelectedObjects(selectedOut, *source, source->objects, selected.capacity());
    EXPECT_TRUE(found.complete);
    EXPECT_EQ(found.objects, 3u);
    EXPECT_EQ(selected, Stream(false));
    EXPECT_EQ(selected.capacity(), size);
}

TEST_F(ObjectStreamTest, OpenShapeFillNeverNamesAFreeEntry) {
    // A segment's record has no room for a brush entry, only for the index in its header. The
    // reader can therefore do no more than check whether that index is in use in its own table.
    const auto fill = *FindOrAddBrush(*source, 0, 0, 9, 9, 9);
    Add(ObjectType::Segment).fill = fill;
    const auto bytes = Stream();
    // Read back where the entry exists, the fill is kept; where it does not, it is cleared.
    auto same = ReadInto(*source, bytes);
    ASSERT_TRUE(same);
    EXPECT_EQ(same.value().front().fill, fill);
    auto other = ReadInto(*target, bytes);
    ASSERT_TRUE(other);
    EXPECT_EQ(other.value().front().fill, 0);
}

TEST_F(ObjectStreamTest, SeparateObjectsDissolvesSymbols) {
    Add(ObjectType::Line);
    DrawObject& symbol = Add(ObjectType::Symbol);
    auto& children = symbol.as<SymbolGeometry>().children;
    children.pushBack(MakeObject(ObjectType::Rectangle));
    children.pushBack(MakeObject(ObjectType::Circle));
    Add(ObjectType::Pie);

    // The symbol itself disappears and its children take its place in the order: pie, then
    // rectangle and circle, then line. The children must get the selected flag too, which the loop
    // checks.
    auto list = ReadInto(*target, Stream(), {1, PasteMethod::SeparateObjects});
    ASSERT_TRUE(list);
    std::vector<ObjectType> types;
    for (const DrawObject& o : list.value()) {
        types.push_back(o.type);
        EXPECT_EQ(o.selected, 1);
    }
    EXPECT_EQ(types,
              (std::vector{ObjectType::Pie, ObjectType::Rectangle, ObjectType::Circle, ObjectType::Line}));
}

// A symbol without members dissolves into nothing: the read succeeds with no objects, and no
// objects write no stream.
TEST_F(ObjectStreamTest, DissolvingAnEmptySymbolReadsNoObjects) {
    Add(ObjectType::Symbol);
    auto list = ReadInto(*target, Stream(), {1, PasteMethod::SeparateObjects});
    ASSERT_TRUE(list);
    // Emptiness here is a result, not an error. A stream of zero bytes is refused, though, as the
    // cut at 0 in DamagedStreamsAreRefused shows, so what is written from this list cannot be read
    // back.
    EXPECT_TRUE(list.value().empty());
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteObjectStream(out, *target, true, 0, 0, list.value());
    EXPECT_TRUE(bytes.empty());
}

class RefuseSymbols final : public SymbolStreamHooks {
public:
    int accepted = 0;
    bool acceptSymbol(const DrawObject& symbol) override {
        // The increment sits behind &&, so a refused symbol is not counted. Its result is above 0,
        // which makes the answer true for a symbol that is let through.
        return FixedTextString(symbol.as<SymbolGeometry>().symbolNumber) != "3" && ++accepted > 0;
    }
    void symbolRead(DrawObject&, bool) override {}
};

TEST_F(ObjectStreamTest, ARefusedSymbolAtAnyDepthRefusesTheRead) {
    Add(ObjectType::Line);
    DrawObject& outer = Add(ObjectType::Symbol);
    auto inner = MakeObject(ObjectType::Symbol);
    SetFixedText(inner->as<SymbolGeometry>().symbolNumber, "3");
    outer.as<SymbolGeometry>().children.pushBack(std::move(inner));
    RefuseSymbols hooks;
    auto list = ReadInto(*target, Stream(), {0, PasteMethod::SymbolLinked, &hooks});
    ASSERT_FALSE(list);
    EXPECT_NE(list.error().message.find("circular"), std::string::npos);
    // The outer symbol has to be put to the hook before its children are: had the inner one come
    // first, the read would have ended with the count still at 0.
    EXPECT_EQ(hooks.accepted, 1);
}

TEST_F(ObjectStreamTest, DamagedStreamsAreRefused) {
    DrawObject& text = Add(ObjectType::Text);
    text.as<TextGeometry>().text = "Hello";
    text.pen = *FindOrAddFont(*source, "Helv", 10, 0, 0, 0);
    Add(ObjectType::Polygon).as<PointListGeometry>().points.resize(3);
    Add(ObjectType::Metafile).as<MetafileGeometry>().picture.bits.assign(30, 7);
    const auto bytes = Stream();
    // Metafile, polygon and text take 72, 62 and 78 bytes, and the stream is cut at each length
    // from 0 to 211. The cuts at 72 and 134 leave whole records, yet they are refused as well,
    // because the last record left still announces another one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        auto list = ReadInto(*target, cut);
        ASSERT_FALSE(list) << "a stream cut at " << n << " bytes was accepted";
        ASSERT_LE(list.error().offset, n);
    }
    Bytes unknown = Header(17, 0, 0, 0, 0, 0, 0, 0);
    auto list = ReadInto(*target, unknown.data);
    ASSERT_FALSE(list);
    EXPECT_NE(list.error().message.find("unknown object type 17"), std::string::npos);

    Bytes noFace = Header(2, 0, 0, 0, 0, 0, 0, 0);
    // An empty text, then a font entry of zeros, whose face name is therefore empty. The record
    // has its full length, so the refusal comes from the font.
    noFace.rect(0, 0, 1, 1).w(0).b(0).zeros(42);
    EXPECT_FALSE(ReadInto(*target, noFace.data));

    // Counts that no block can hold are refused at the count, though the bytes are all there.
    struct Oversized {
        const char* name;
        Bytes record;
        const char* message;
    } oversized[] = {
        {"16382 points", Header(9, 0, 0, 0, 0, 0, 0, 0).rect(0, 0, 1, 1).w(16382).zeros(4 * 16382 + 10),
         "16382 points"},
        {"65525 characters", Header(2, 0, 0, 0, 0, 0, 0, 0).rect(0, 0, 1, 1).w(65525).zeros(65526 + 42),
         "65525 characters"},
    };
    for (const Oversized& c : oversized) {
        SCOPED_TRACE(c.name);
        auto refused = ReadInto(*target, c.record.data);
        ASSERT_FALSE(refused);
        // The count follows the 20-byte header and the 8-byte rectangle. Reporting this offset
        // shows that the reader stopped before taking in points or characters.
        EXPECT_EQ(refused.error().offset, 28u);
        EXPECT_NE(refused.error().message.find(c.message), std::string::npos) << refused.error().message;
    }
}

// Read over objects of other kinds (a long point list under a short one, a long text under a short
// one, a symbol with children under a plain box and the other way round), the objects hold what a
// fresh read of the same stream gives, and an object beyond the records is left as it was.
TEST_F(ObjectStreamTest, ReadingOverObjectsOfOtherKindsGivesWhatAFreshReadGives) {
    DrawObject& line = Add(ObjectType::Line);
    line.as<LineGeometry>() = {{1, 2}, {30, 40}};
    DrawObject& polyline = Add(ObjectType::OpenCurve);
    polyline.as<PointListGeometry>() = {{0, 0, 9, 9}, {{0, 0}, {9, 9}, {3, 4}}};
    polyline.pen = *FindOrAddPen(*source, 2, 20, 1, 2, 3);
    DrawObject& text = Add(ObjectType::Text);
    text.as<TextGeometry>() = {{5, 5, 50, 50}, "hi"};
    text.pen = *FindOrAddFont(*source, "Helv", 10, 0, 0, 0);
    DrawObject& symbol = Add(ObjectType::Symbol);
    symbol.as<SymbolGeometry>().box = {100, 100, 200, 200};
    auto child = MakeObject(ObjectType::Circle);
    child->as<BoxGeometry>().box = {1, 1, 5, 5};
    symbol.as<SymbolGeometry>().children.pushBack(std::move(child));
    DrawObject& box = Add(ObjectType::Rectangle);
    box.as<BoxGeometry>().box = {7, 7, 8, 8};
    box.fill = *FindOrAddBrush(*source, 0, 3, 9, 8, 7);
    const std::vector<std::uint8_t> stream = Stream();

    auto fresh = ReadInto(*target, stream, {1});
    ASSERT_TRUE(fresh.ok());
    // Filled with pushBack, this list runs front to back like the records, so index 0 meets the
    // rectangle and index 4 the line. The sixth object has no record.
    ObjectList over;
    auto longList = MakeObject(ObjectType::Polygon);
    longList->as<PointListGeometry>().points.assign(40, Point{7, 7});
    over.pushBack(std::move(longList)); // under the rectangle
    auto otherSymbol = MakeObject(ObjectType::Symbol);
    otherSymbol->as<SymbolGeometry>().children.pushBack(MakeObject(ObjectType::Line));
    over.pushBack(std::move(otherSymbol)); // under the symbol, whose own child replaces this one
    auto longText = MakeObject(ObjectType::Text);
    longText->as<TextGeometry>().text = std::string(100, 'x');
    over.pushBack(std::move(longText));               // under the text
    over.pushBack(MakeObject(ObjectType::Circle));    // under the polyline
    over.pushBack(MakeObject(ObjectType::Rectangle)); // under the line
    auto beyond = MakeObject(ObjectType::Pie);
    beyond->group = 77;
    over.pushBack(std::move(beyond));

    ByteReader in(stream);
    const auto filled = ReadObjectStreamOver(in, *target, over.begin(), over.size(), 1);
    ASSERT_TRUE(filled.ok()) << filled.error().toString();
    EXPECT_EQ(filled.value(), 5u);
    EXPECT_EQ(over.at(5).type, ObjectType::Pie);
    EXPECT_EQ(over.at(5).group, 77);
    // Taken out so that both lists hold five objects when they are compared; left owns it until
    // the test ends.
    ObjectPtr left = over.unlink(over.at(5));
    // Both lists were read into the target, so their style indexes belong to its tables. Writing
    // both compares everything a record holds at one stroke, style values included.
    EXPECT_EQ(TargetStream(over), TargetStream(fresh.value()));
    EXPECT_EQ(over.at(3).as<PointListGeometry>().points, (std::vector<Point>{{0, 0}, {9, 9}, {3, 4}}));
    EXPECT_EQ(over.at(2).as<TextGeometry>().text, "hi");
    EXPECT_EQ(over.at(1).as<SymbolGeometry>().children.size(), 1u);
    EXPECT_EQ(over.at(0).selected, 1);
    EXPECT_EQ(over.at(4).type, ObjectType::Line);
}

// Read over objects of the same types holding more (points, characters, a decoded picture, other
// header words), the objects hold what a fresh read gives.
TEST_F(ObjectStreamTest, ReadingOverObjectsOfTheSameTypesGivesWhatAFreshReadGives) {
    DrawObject& bitmap = Add(ObjectType::Bitmap);
    bitmap.as<BitmapGeometry>().box = {0, 0, 8, 2};
    bitmap.as<BitmapGeometry>().bitmap.width = 8;
    bitmap.as<BitmapGeometry>().bitmap.height = 2;
    bitmap.as<BitmapGeometry>().bitmap.widthBytes = 2;
    bitmap.as<BitmapGeometry>().bitmap.bits = {1, 2, 3, 4};
    DrawObject& polyline = Add(ObjectType::OpenCurve);
    polyline.as<PointListGeometry>() = {{0, 0, 9, 9}, {{0, 0}, {9, 9}, {3, 4}}};
    DrawObject& text = Add(ObjectType::Text);
    text.as<TextGeometry>() = {{5, 5, 50, 50}, "hi"};
    text.pen = *FindOrAddFont(*source, "Helv", 10, 0, 0, 0);
    DrawObject& picture = Add(ObjectType::Metafile);
    picture.as<MetafileGeometry>().box = {0, 0, 30, 20};
    picture.as<MetafileGeometry>().picture.bits = {5, 6};
    const std::vector<std::uint8_t> stream = Stream();
    auto fresh = ReadInto(*target, stream, {1});
    ASSERT_TRUE(fresh.ok());

    ObjectList over;
    over.pushBack(MakeObject(ObjectType::Metafile));
    over.front().as<MetafileGeometry>().picture.bits.assign(64, 0xFF);
    over.front().as<MetafileGeometry>().picture.xExt = 9;
    for (const ObjectType type : {ObjectType::Text, ObjectType::OpenCurve, ObjectType::Bitmap}) {
        auto o = MakeObject(type);
        // Values unlike those in the stream, so that a header word the reader fails to overwrite
        // shows up in the comparison.
        o->group = 9;
        o->reserved = 4;
        o->lineEndings = 3;
        o->handles = {1, 2, 3};
        over.pushBack(std::move(o));
    }
    over.at(1).as<TextGeometry>().text = std::string(100, 'x');
    over.at(2).as<PointListGeometry>().points.assign(40, Point{7, 7});
    over.at(3).as<BitmapGeometry>().bitmap.bits.assign(64, 0xFF);
    // Stands in for a picture decoded from the old bits. It has to be dropped once new bits are
    // read, or it could be taken for the new picture.
    over.at(3).as<BitmapGeometry>().bitmap.decodedCache.store(std::make_shared<int>(1));
    const BitmapGeometry* bitmapBlock = &over.at(3).as<BitmapGeometry>();
    // The watcher sees each object before and after its record, front to back.
    struct Log final : ReadOverWatcher {
        void before(const DrawObject& o) override { seen.emplace_back('b', &o); }
        void after(const DrawObject& o) override { seen.emplace_back('a', &o); }
        std::vector<std::pair<char, const DrawObject*>> seen;
    } log;
    ByteReader in(stream);
    const auto filled = ReadObjectStreamOver(in, *target, over.begin(), over.size(), 1, &log);
    ASSERT_TRUE(filled.ok()) << filled.error().toString();
    EXPECT_EQ(filled.value(), 4u);
    std::vector<std::pair<char, const DrawObject*>> order;
    // Each object's before and after must come as a pair ahead of the next object's: b0, a0, b1,
    // a1 and so on. A reader that announced all the objects first would fail here.
    for (std::size_t i = 0; i < 4; ++i) {
        order.emplace_back('b', &over.at(i));
        order.emplace_back('a', &over.at(i));
    }
    EXPECT_EQ(log.seen, order);
    // The picture is read into the geometry block the object had.
    EXPECT_EQ(&over.at(3).as<BitmapGeometry>(), bitmapBlock);
    EXPECT_EQ(TargetStream(over), TargetStream(fresh.value()));
    EXPECT_EQ(over.at(1).group, 0);
    EXPECT_EQ(over.at(2).handles.next, 0);
    EXPECT_EQ(over.at(3).as<BitmapGeometry>().bitmap.decodedCache.get(), nullptr);
    EXPECT_EQ(over.at(3).as<BitmapGeometry>().bitmap.bits, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(over.at(0).as<MetafileGeometry>().picture.bits, (std::vector<std::uint8_t>{5, 6}));
    EXPECT_EQ(over.at(0).as<MetafileGeometry>().picture.xExt, 0);
}

// More records than objects to read them into is refused.
TEST_F(ObjectStreamTest, ReadingOverTooFewObjectsIsRefused) {
    Add(ObjectType::Rectangle);
    Add(ObjectType::Circle);
    const std::vector<std::uint8_t> stream = Stream();
    ObjectList over;
    over.pushBack(MakeObject(ObjectType::Rectangle));
    ByteReader in(stream);
    // The circle is the front object and so the first record, of 48 bytes. It uses up the one
    // object there is, and the reader has to stop by the count, since stepping the iterator
    // further would leave the list.
    const auto filled = ReadObjectStreamOver(in, *target, over.begin(), over.size(), 1);
    ASSERT_FALSE(filled.ok());
    EXPECT_EQ(filled.error().offset, 48u); // the second record's header
}

} // namespace
} // namespace quillet::model
