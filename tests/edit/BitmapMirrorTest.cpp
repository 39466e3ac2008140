// Flips of bitmaps in each stored format: the bits mirrored in place decode to the mirror image
// of the decoded picture, and a flipped drawing saves and reads back with the mirrored bits.

#include "edit/TransformSelection.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DeviceBitmapMirror.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "platform/DeviceBitmapCodec.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <QImage>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quillet::edit {
namespace {

using namespace model;

// One stored layout to test. widthBytes is the length of a scan line in one plane, padding
// included: 13 pixels at 1 bit fill 13 of the 16 bits in 2 bytes, and 5 pixels at 24 bits fill 15
// of 16 bytes.
struct Format {
    const char* name;
    int planes, bitsPerPixel, width, widthBytes;
};

// Odd widths, so that every scan line has unused bits or bytes after its last pixel.
constexpr Format kFormats[] = {
    {"1 bit", 1, 1, 13, 2}, {"4 planes", 4, 1, 13, 2}, {"4 bits", 1, 4, 7, 4},
    {"8 bits", 1, 8, 5, 6}, {"24 bits", 1, 24, 5, 16}, {"32 bits", 1, 32, 3, 12},
};

// Random pixels; 8-bit indices among the 20 static colours, which decode to distinct colours.
DeviceBitmap RandomBitmap(const Format& f, int height, std::mt19937& rng) {
    DeviceBitmap b;
    b.width = static_cast<std::int16_t>(f.width);
    b.height = static_cast<std::int16_t>(height);
    b.widthBytes = static_cast<std::int16_t>(f.widthBytes);
    b.planes = static_cast<std::uint8_t>(f.planes);
    b.bitsPerPixel = static_cast<std::uint8_t>(f.bitsPerPixel);
    // The size comes from the bitmap's own description, so the fields above have to be set before
    // this call.
    b.bits.resize(b.bitByteCount());
    for (std::uint8_t& byte : b.bits) {
        const auto r = static_cast<std::uint8_t>(rng());
        // Maps a random byte to an index from 0 to 9 or from 246 to 255. For example 25 leaves 5
        // and gives index 5, while 33 leaves 13 and gives 236 + 13 = 249. Other depths take the
        // byte as it is, spare bits included.
        byte = f.bitsPerPixel == 8 ? static_cast<std::uint8_t>(r % 20 < 10 ? r % 10 : 236 + r % 20) : r;
    }
    return b;
}

QImage Mirrored(const QImage& image, MirrorDirection direction) {
    // QImage::mirrored takes the horizontal flag first and the vertical one second, so a
    // left-to-right flip is (true, false).
    return image.mirrored(direction == MirrorDirection::LeftToRight,
                          direction == MirrorDirection::TopToBottom);
}

TEST(BitmapMirrorTest, EveryFormatMirrorsAsItsDecodedPicture) {
    // The seed is fixed, so a failing row shows the same pixels on the next run.
    std::mt19937 rng(3);
    for (const Format& f : kFormats) {
        for (const MirrorDirection direction : {MirrorDirection::LeftToRight, MirrorDirection::TopToBottom}) {
            // One row has nothing to exchange from top to bottom, four rows pair up evenly, and
            // five leave a middle row that must stay where it is.
            for (const int height : {1, 4, 5}) {
                SCOPED_TRACE(
                    std::string(f.name) +
                    (direction == MirrorDirection::LeftToRight ? " left to right " : " top to bottom ") +
                    std::to_string(height));
                DeviceBitmap b = RandomBitmap(f, height, rng);
                // Decoded before the flip because MirrorDeviceBitmap changes the bits in place and
                // the first state is gone afterwards.
                const QImage before = platform::DecodeDeviceBitmap(b);
                ASSERT_FALSE(before.isNull());
                const std::size_t size = b.bits.size();
                ASSERT_TRUE(MirrorDeviceBitmap(b, direction));
                EXPECT_EQ(b.bits.size(), size);
                EXPECT_EQ(platform::DecodeDeviceBitmap(b), Mirrored(before, direction));
                // A second flip in the same direction must give the first picture back. The
                // decoded pictures are compared and not the bytes, so the unused bits at the end
                // of a scan line are free to differ.
                ASSERT_TRUE(MirrorDeviceBitmap(b, direction));
                EXPECT_EQ(platform::DecodeDeviceBitmap(b), before);
            }
        }
    }
}

TEST(BitmapMirrorTest, ABitmapWhoseDescriptionDoesNotAddUpKeepsItsBits) {
    struct Case {
        const char* name;
        int width, height, widthBytes, planes, bitsPerPixel;
        std::size_t bytes;
    };
    // Each row breaks one rule. 13 pixels at 1 bit in 4 rows of 2 bytes need 8 bytes, and the
    // first row has 7; 17 pixels need 3 bytes a scan line, and the second row allows 2.
    const Case cases[] = {
        {"bits missing", 13, 4, 2, 1, 1, 7},      {"scan line shorter than the width", 17, 4, 2, 1, 1, 8},
        {"no pixels", 0, 4, 2, 1, 1, 8},          {"negative height", 8, -4, 2, 1, 1, 8},
        {"three bits a pixel", 5, 1, 2, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBitmap b;
        b.width = static_cast<std::int16_t>(c.width);
        b.height = static_cast<std::int16_t>(c.height);
        b.widthBytes = static_cast<std::int16_t>(c.widthBytes);
        b.planes = static_cast<std::uint8_t>(c.planes);
        b.bitsPerPixel = static_cast<std::uint8_t>(c.bitsPerPixel);
        for (std::size_t i = 0; i < c.bytes; ++i) {
            // Neighbouring bytes differ (1, 38, 75 and so on), so bytes that were moved before the
            // refusal would show in the comparison below.
            b.bits.push_back(static_cast<std::uint8_t>(i * 37 + 1));
        }
        const std::vector<std::uint8_t> bits = b.bits;
        EXPECT_FALSE(MirrorDeviceBitmap(b, MirrorDirection::LeftToRight));
        EXPECT_EQ(b.bits, bits);
    }
}

// A drawing with one bitmap of each format, flipped both ways through the commands, then turned
// and grouped: written and read back, every bitmap holds the mirrored bits.
TEST(BitmapMirrorTest, AFlippedDrawingSavesTheMirroredBitsAndReadsBackTheSame) {
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    shared.openDocuments.add(*doc);
    testing::ScriptedPrompter prompter;
    testing::FakeEditView view{*doc, prompter};
    std::mt19937 rng(5);
    std::vector<QImage> expected;
    int x = 0;
    for (const Format& f : kFormats) {
        DrawObject& o = *CreateObject(*doc, ObjectType::Bitmap);
        auto& g = o.as<BitmapGeometry>();
        g.box = {Word(x), 0, Word(x + 200), 100};
        g.bitmap = RandomBitmap(f, 3, rng);
        x += 300;
        // Worked out from the decoded picture before the commands run, so the expected result does
        // not depend on the bit mirroring under test. Flipping both ways matches the two flip
        // commands that follow.
        expected.push_back(platform::DecodeDeviceBitmap(g.bitmap).mirrored(true, true));
        o.selected = 1;
    }
    // The objects were selected by setting their flags, so the state and the bounds the commands
    // work from are filled in here to match.
    doc->selectionState = SelectionState::Several;
    doc->selectionBounds = ObjectListBounds(doc->objects);
    FlipHorizontal(view);
    FlipVertical(view);
    // The expected pictures hold the two flips and no turn, so RotateLeft must leave the bitmaps'
    // bits as they are. The three commands together beep once.
    RotateLeft(view);
    EXPECT_EQ(prompter.beeps(), 1);
    // The first and last objects get a group number so that the comparison after reading covers
    // objects in a group as well as objects outside one.
    doc->objects.front().group = 1;
    doc->objects.back().group = 1;

    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteDrawing(out, *doc);
    std::unique_ptr<DrawingDocument> reread = NewDrawingDocument(shared);
    shared.openDocuments.add(*reread);
    ByteReader in(bytes);
    ASSERT_TRUE(ReadDrawing(in, *reread));

    ASSERT_EQ(reread->objects.size(), doc->objects.size());
    // expected and kFormats are in the order of creation, the object list in the reverse order.
    // The index therefore starts past the end and counts down: the first object read back is
    // compared with entry 5, the last with entry 0.
    std::size_t i = expected.size();
    auto original = doc->objects.begin();
    for (const DrawObject& o : reread->objects) {
        --i; // the list head is the last one made
        SCOPED_TRACE(kFormats[i].name);
        const auto& g = o.as<BitmapGeometry>();
        EXPECT_EQ(g.box, original->as<BitmapGeometry>().box);
        EXPECT_EQ(g.bitmap.bits, original->as<BitmapGeometry>().bitmap.bits);
        EXPECT_EQ(platform::DecodeDeviceBitmap(g.bitmap), expected[i]);
        EXPECT_EQ(o.group, original->group);
        ++original;
    }
    // Both drawings come off the open list while they still exist; their owners destroy them as
    // the test returns.
    shared.openDocuments.remove(*reread);
    shared.openDocuments.remove(*doc);
}

} // namespace
} // namespace quillet::edit
