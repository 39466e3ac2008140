/*
 * Exercises copy, cut, paste, duplicate and undo between drawings through a clipboard held in
 * memory. Most tests select objects in a source drawing, copy them and paste into a target, then
 * look at its objects, style tables, selection and undo record; both drawings share one style
 * store and one prompter. Helpers build PNG and metafile bytes by hand for input that must be
 * refused or sized. A test that expects a message queues the answer before the command, and the
 * teardown checks that no answer is left over. Copied metafiles are played into an image and
 * compared with the copied PNG.
 */
#include "edit/Clipboard.h"
#include "edit/ClipboardMetafile.h"

#include "edit/ObjectInsertion.h"
#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/MetafileDc.h"
#include "platform/MetafilePlayer.h"
#include "platform/QtStyleRealiser.h"
#include "platform/RasterDc.h"
#include "platform/RecordingDc.h"
#include "render/RealiserStyleValues.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <map>

namespace quillet::edit {
namespace {

using namespace model;
using platform::PromptAnswer;
using testing::FakeEditView;
using testing::ScriptedPrompter;

// Takes plain ints because a braced Rect would refuse computed values such as 2520 + c.dx as
// narrowing. The casts do not check the range, so callers keep coordinates within 16 signed bits.
Rect R(int l, int t, int r, int b) {
    return {static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
            static_cast<std::int16_t>(b)};
}

// A clipboard in memory: what Copy offers is what Paste reads, in the same order.
class MemoryClipboard final : public ClipboardSink, public ClipboardSource {
public:
    // Replaces everything held, whereas put adds to it. A text entry that is still there after a
    // copy therefore shows that nothing was offered.
    void offer(std::vector<ClipboardFormat> formats) override { held = std::move(formats); }
    std::vector<std::string> formats() const override {
        std::vector<std::string> types;
        for (const ClipboardFormat& f : held) {
            types.push_back(f.mimeType);
        }
        return types;
    }
    std::vector<std::uint8_t> bytes(const std::string& mimeType) const override {
        // The first entry of the type wins. A missing type gives an empty vector, which looks the
        // same as an entry without bytes; find tells the two apart.
        for (const ClipboardFormat& f : held) {
            if (f.mimeType == mimeType) {
                return f.bytes;
            }
        }
        return {};
    }
    // The pointer goes into held, so it is good until the next offer or put, either of which may
    // move or replace the entries.
    const ClipboardFormat* find(std::string_view mimeType) const {
        for (const ClipboardFormat& f : held) {
            if (f.mimeType == mimeType) {
                return &f;
            }
        }
        return nullptr;
    }
    void put(std::string mimeType, std::vector<std::uint8_t> bytes) {
        // Appended at the end, so the order of the put calls in a test is the order in which a
        // paste meets the formats.
        held.push_back({std::move(mimeType), std::move(bytes)});
    }
    void putText(std::string_view utf8) { put("text/plain", {utf8.begin(), utf8.end()}); }

    std::vector<ClipboardFormat> held;
};

std::vector<std::uint8_t> Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is already open for writing; the buffer then fills the byte
    // array declared above it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    // The CRC that ends a PNG chunk: it starts with all bits set, works from the low bit up and is
    // inverted at the end. A wrong value would make a reader reject the chunk for its checksum
    // instead of for the fault a test is after.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) {
            // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial
            // is mixed in for a 1 bit and left out for a 0 bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // PNG stores its numbers with the high byte first: 100000 is 0x000186A0 and goes out as 00 01
    // 86 A0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void PutChunk(std::vector<std::uint8_t>& png, std::vector<std::uint8_t> chunk) {
    // The chunk passed in starts with its four-letter type. The length field counts the data
    // alone, hence the 4 taken off (IEND gives 0), while the CRC covers type and data. A chunk
    // shorter than 4 bytes would make the subtraction wrap.
    PutBigEndian(png, static_cast<std::uint32_t>(chunk.size() - 4));
    const std::uint32_t crc = Crc32(chunk, 0);
    png.insert(png.end(), chunk.begin(), chunk.end());
    PutBigEndian(png, crc);
}

// A PNG whose header announces width × height pixels (24-bit colour), with a few bytes of
// compressed data that do not hold them.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header{'I', 'H', 'D', 'R'};
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // 8 bits a channel and colour type 2, which is red, green and blue without alpha, followed by
    // the standard compression, the standard filter and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, header);
    PutChunk(png, {'I', 'D', 'A', 'T', 0x78, 0x9C, 0x63, 0x00, 0x00});
    PutChunk(png, {'I', 'E', 'N', 'D'});
    return png;
}

// A metafile of a 96 × 48 picture with one rectangle, recorded straight through the metafile Dc.
std::vector<std::uint8_t> SmallMetafile() {
    platform::MetafileDc dc;
    dc.setMapMode(platform::MapMode::Anisotropic);
    dc.setWindowExtent({96, 48});
    dc.rectangle({10, 10, 50, 40});
    auto bytes = dc.finish();
    // A recording that failed gives an empty vector instead of stopping here, so the trouble shows
    // up in the test that uses the bytes.
    return bytes.ok() ? bytes.take() : std::vector<std::uint8_t>{};
}

// The 22-byte placeable header: key, handle, bounding box, units per inch, reserved, checksum
// (the XOR of the ten words before it).
std::vector<std::uint8_t> Placeable(int right, int bottom, int unitsPerInch) {
    // The key 0x9AC6CDD7 is stored as two words with the low one first. The box starts at (0, 0),
    // so the right and bottom values are also its width and height.
    const std::uint16_t words[10] = {0xCDD7,
                                     0x9AC6,
                                     0,
                                     0,
                                     0,
                                     static_cast<std::uint16_t>(right),
                                     static_cast<std::uint16_t>(bottom),
                                     static_cast<std::uint16_t>(unitsPerInch),
                                     0,
                                     0};
    std::vector<std::uint8_t> out;
    std::uint16_t sum = 0;
    for (const std::uint16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w & 0xFF));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
        // Summed while the words are written. For a box of 2880 × 1440 at 1440 units per inch the
        // two equal words cancel out, leaving 0xCDD7 ^ 0x9AC6 ^ 0x0B40 = 0x5C51, which is stored
        // as 51 5C.
        sum ^= w;
    }
    out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    out.push_back(static_cast<std::uint8_t>(sum >> 8));
    return out;
}

// One document shown in one view with its own clipboard state; the view's client area is
// 480 × 320 pixels at 96 pixels per inch (7200 × 4800 units).
struct Drawing {
    // doc is declared before view, so it already exists when view is built from it; swapping the
    // two members would hand the view an empty pointer. The prompter and the style values are
    // borrowed and have to outlive the drawing.
    Drawing(SharedStyles& shared, ScriptedPrompter& prompter, const render::StyleValues& styles)
        : doc(NewDrawingDocument(shared)), view(*doc, prompter), values(styles) {
        // Rulers, scrolling and the grid all shift where a paste lands, so they start switched
        // off. A test that depends on one of them sets it before it calls state().
        doc->rulerShown = 0;
        doc->originX = 0;
        doc->originY = 0;
        doc->snapToGrid = 0;
    }
    // Built afresh on each call because the mapping is taken from the document as it is now. A
    // state fetched before a change of origin or rulers would describe the old view.
    ClipboardViewState state() const { return {render::ViewMapping::of(*doc, 96, 96), 480, 320, &values}; }
    DrawObject& Box(Rect box, std::uint16_t group = 0, std::uint8_t red = 255) {
        DrawObject& o = *CreateObject(*doc, ObjectType::Rectangle);
        o.as<BoxGeometry>().box = box;
        // Pen and fill get the same red, so a box can be recognised by its colour after a paste
        // has given its styles other table entries. The result is used without a check, so the
        // tables need room for one more style.
        o.fill = *FindOrAddBrush(*doc, 0, 0, red, 0, 0);
        o.pen = *FindOrAddPen(*doc, 0, 0, red, 0, 0);
        o.group = group;
        return o;
    }
    void SelectAll() {
        SelectionBatch batch(view);
        for (DrawObject& o : doc->objects) {
            batch.set(o, true);
        }
    }
    // Listed from front to back, which means the box made last comes first in the expected
    // vectors.
    std::vector<Rect> Boxes() const {
        std::vector<Rect> boxes;
        for (const DrawObject& o : doc->objects) {
            boxes.push_back(ObjectBounds(o));
        }
        return boxes;
    }

    std::unique_ptr<DrawingDocument> doc;
    FakeEditView view;
    const render::StyleValues& values;
};

class ClipboardTest : public ::testing::Test {
protected:
    // The order of these members matters: the shared styles and the style values are built on the
    // realiser, and the two drawings on all of them and the prompter. C++ destroys them in
    // reverse, so the drawings go first.
    platform::QtStyleRealiser realiser;
    SharedStyles shared{realiser};
    render::RealiserStyleValues values{realiser};
    ScriptedPrompter prompter;
    Drawing source{shared, prompter, values};
    Drawing target{shared, prompter, values};
    MemoryClipboard clipboard;

    void SetUp() override {
        shared.openDocuments.add(*source.doc);
        shared.openDocuments.add(*target.doc);
    }
    void TearDown() override {
        for (Drawing* d : {&source, &target}) {
            // The objects are freed and the drawings taken off the open list here, while the
            // shared styles and the realiser still exist.
            FreeDocumentObjects(*d->doc);
            shared.openDocuments.remove(*d->doc);
        }
        // Fails a test that queued an answer for a message that never appeared, so a silent
        // success cannot pass for a refusal.
        EXPECT_TRUE(prompter.scriptUsedUp());
    }
    // Two boxes whose union is 1440 × 720 units, at (1440, 1440).
    void TwoBoxes(Drawing& d) {
        // The second box is made last and lies in front, so it comes first in copied records and
        // in Boxes(). At 15 units a pixel the union of 1440 × 720 units is 96 × 48 pixels.
        d.Box(R(1440, 1440, 2160, 2160));
        d.Box(R(2520, 1440, 2880, 1800));
        d.SelectAll();
    }
};

TEST_F(ClipboardTest, CopyOffersTheObjectsThenA96By48PictureOnWhite) {
    // The ruler and the scrolled origin are there to be ignored: the copied picture starts at the
    // corner of the selection, wherever the view is.
    source.doc->rulerShown = 1;
    source.doc->originX = 720;
    source.doc->originY = 360;
    TwoBoxes(source);

    EXPECT_EQ(CopySelection(source.view, source.state(), clipboard), 2u);

    ASSERT_EQ(clipboard.formats(), (std::vector<std::string>{"application/x-quillet-objects", "image/png"}));
    const std::vector<std::uint8_t>& block = clipboard.held[0].bytes;
    // A count of two bytes, low byte first, then one record of 48 bytes for each box.
    ASSERT_EQ(block.size(), 2u + 48 + 48);
    EXPECT_EQ(block[0] | block[1] << 8, 2);
    EXPECT_EQ(block[2], static_cast<std::uint8_t>(ObjectType::Rectangle));
    // The first record keeps its own coordinates: the front box at (2520, 1440).
    EXPECT_EQ(block[22] | block[23] << 8, 2520);

    QImage picture;
    // In picture pixels the left box covers 0 to 48 across at full height. The right box runs from
    // (2520 − 1440) / 15 = 72 to 96 across and is 360 / 15 = 24 high. The points below probe each
    // box, the gap between them and the space under the right one.
    ASSERT_TRUE(picture.loadFromData(clipboard.held[1].bytes.data(),
                                     static_cast<int>(clipboard.held[1].bytes.size()), "PNG"));
    EXPECT_EQ(picture.size(), QSize(96, 48));
    EXPECT_EQ(picture.pixel(24, 24) & 0xFFFFFF, 0xFF0000u); // inside the left box
    EXPECT_EQ(picture.pixel(60, 24) & 0xFFFFFF, 0xFFFFFFu); // between the boxes
    EXPECT_EQ(picture.pixel(90, 40) & 0xFFFFFF, 0xFFFFFFu); // below the right box
    EXPECT_EQ(picture.pixel(90, 10) & 0xFFFFFF, 0xFF0000u); // inside the right box
}

TEST_F(ClipboardTest, CopyWithNothingSelectedOffersNothing) {
    source.Box(R(0, 0, 100, 100));
    clipboard.putText("kept");
    // Nothing selected means that offer is not called at all, so what was on the clipboard before
    // stays there.
    EXPECT_EQ(CopySelection(source.view, source.state(), clipboard), 0u);
    EXPECT_EQ(clipboard.formats(), std::vector<std::string>{"text/plain"});
}

// One setting of rulers and grid, with the distance both boxes are expected to move from where
// they were copied.
struct CentringCase {
    bool ruler;
    bool snap;
    int dx;
    int dy;
};

class PasteCentring : public ClipboardTest, public ::testing::WithParamInterface<CentringCase> {};

// The target is scrolled to (2000, 3000); the union (1440, 1440, 2880, 2160) is centred in the
// visible area, the move a multiple of 90 units with the drawing grid on.
TEST_P(PasteCentring, CentresThePastedObjectsInTheVisibleArea) {
    const CentringCase c = GetParam();
    TwoBoxes(source);
    CopySelection(source.view, source.state(), clipboard);
    // Scrolled before state() is called. Without rulers the middle of the view is (2000 + 3600,
    // 3000 + 2400) = (5600, 5400) and the middle of the union is (2160, 1800), a move of (3440,
    // 3600). The grid turns 3440 into 38 × 90 = 3420. Rulers shrink the visible area, which gives
    // (3260, 3420) and, on the grid, (3240, 3420).
    target.doc->originX = 2000;
    target.doc->originY = 3000;
    target.doc->rulerShown = c.ruler ? 1 : 0;
    target.doc->snapToGrid = c.snap ? 1 : 0;

    PasteClipboard(target.view, target.state(), clipboard);

    // The pasted boxes keep their order from front to back, and both move by the same amount, so
    // the gap between them is kept.
    EXPECT_EQ(target.Boxes(), (std::vector<Rect>{R(2520 + c.dx, 1440 + c.dy, 2880 + c.dx, 1800 + c.dy),
                                                 R(1440 + c.dx, 1440 + c.dy, 2160 + c.dx, 2160 + c.dy)}));
    EXPECT_EQ(target.doc->selectionState, SelectionState::Several);
    EXPECT_EQ(target.doc->selectionBounds, R(1440 + c.dx, 1440 + c.dy, 2880 + c.dx, 2160 + c.dy));
    EXPECT_EQ(UndoKindOf(target.view), UndoKind::Pasted);
    EXPECT_EQ(target.doc->modified, 1);
}

// Visible area: 7200 × 4800 units without rulers, 6840 × 4440 beside them.
INSTANTIATE_TEST_SUITE_P(Placements, PasteCentring,
                         ::testing::Values(CentringCase{false, false, 3440, 3600},
                                           CentringCase{false, true, 3420, 3600},
                                           CentringCase{true, false, 3260, 3420},
                                           CentringCase{true, true, 3240, 3420}));

TEST_F(ClipboardTest, PastedGroupsTakeNumbersTheTargetDoesNotUse) {
    source.Box(R(0, 0, 100, 100), 3);
    source.Box(R(200, 0, 300, 100), 1);
    source.Box(R(400, 0, 500, 100), 3);
    source.Box(R(600, 0, 700, 100), 1); // front-most
    source.SelectAll();
    CopySelection(source.view, source.state(), clipboard);
    target.Box(R(0, 2000, 100, 2100), 3);
    target.Box(R(0, 3000, 100, 3100), 1);

    PasteClipboard(target.view, target.state(), clipboard);

    std::vector<int> groups;
    for (const DrawObject& o : target.doc->objects) {
        groups.push_back(o.group);
    }
    // The target already uses 1 and 3. Going from the front, the first pasted group (1) gets 2,
    // the smallest free number, and the next (3) gets 4. Objects that shared a number still share
    // one, and the target's own two keep theirs.
    EXPECT_EQ(groups, (std::vector<int>{2, 4, 2, 4, 1, 3}));
}

// A library window reclaims its drawing's unused styles whenever it is told of a change: the
// styles of the pasted objects are in use at every notice.
TEST_F(ClipboardTest, PastedStylesSurviveAReclaimAtEachChangeNotice) {
    source.Box(R(0, 0, 100, 100), 0, 7);
    source.Box(R(200, 0, 300, 100), 0, 9);
    source.SelectAll();
    CopySelection(source.view, source.state(), clipboard);
    target.Box(R(0, 0, 10, 10), 0, 200);
    target.SelectAll();
    // A reclaim frees the table entries no object uses. A paste that announced a change after
    // entering its styles but before its objects referred to them would lose those styles here.
    target.view.onChanged = [&] { ReclaimStyles(*target.doc); };

    PasteClipboard(target.view, target.state(), clipboard);

    std::vector<int> reds;
    for (const DrawObject& o : target.doc->objects) {
        // Pens and fills are numbered from 1 in an object, so the table index is one less.
        const PenEntry& pen = target.doc->penTable.at(o.pen - 1u);
        const BrushEntry& fill = target.doc->brushTable.at(o.fill - 1u);
        EXPECT_TRUE(pen.inUse && fill.inUse);
        EXPECT_EQ(pen.red, fill.red);
        reds.push_back(pen.red);
    }
    EXPECT_EQ(reds, (std::vector<int>{9, 7}));
    // Proves that the notice was really given; without it the reclaim would never have run and the
    // checks above would show nothing.
    EXPECT_GT(target.view.changes, 0);
}

// The replaced box's pen and fill are reclaimed by the paste and their entries taken by other
// styles before the Undo: the box comes back with its own styles, found again by value.
TEST_F(ClipboardTest, AReplacedObjectGetsItsStylesBackAfterTheirEntriesWereTaken) {
    source.Box(R(0, 0, 100, 100), 0, 7);
    source.SelectAll();
    CopySelection(source.view, source.state(), clipboard);
    target.Box(R(0, 0, 10, 10), 0, 200);
    target.SelectAll();
    // With a reclaim at each notice, the entries of the replaced box become free as soon as the
    // box has left the drawing.
    target.view.onChanged = [&] { ReclaimStyles(*target.doc); };

    PasteClipboard(target.view, target.state(), clipboard);
    ASSERT_FALSE(target.doc->penTable[0].inUse); // the box's own pen went with the paste
    const std::uint16_t otherPen = *FindOrAddPen(*target.doc, 3, 45, 1, 2, 3);
    const std::uint16_t otherFill = *FindOrAddBrush(*target.doc, 0, 4, 1, 2, 3);
    // The test depends on the new styles landing in the very entries the old box used. If they
    // went elsewhere, an Undo that restored the bare entry numbers would pass as well.
    ASSERT_EQ(otherPen, 1);
    ASSERT_EQ(otherFill, 1);
    // Box first gives the object a red pen and fill of its own; the two assignments below then
    // switch it to the styles that took over the first entries.
    DrawObject& other = target.Box(R(500, 500, 510, 510));
    other.pen = otherPen;
    other.fill = otherFill;

    // The Undo swaps the pasted box for the replaced one and leaves the later box alone, so there
    // are two objects again and the box that came back is at the front.
    UndoCommand(target.view);
    ASSERT_EQ(target.doc->objects.size(), 2u);
    const DrawObject& box = target.doc->objects.front();
    EXPECT_EQ(ObjectBounds(box), R(0, 0, 10, 10));
    EXPECT_EQ(box.selected, 1);
    const PenEntry& pen = target.doc->penTable.at(box.pen - 1u);
    const BrushEntry& fill = target.doc->brushTable.at(box.fill - 1u);
    EXPECT_EQ((std::vector<int>{pen.inUse, pen.red, pen.dash, pen.width}), (std::vector<int>{1, 200, 0, 0}));
    EXPECT_EQ((std::vector<int>{fill.inUse, fill.red, fill.hatch}), (std::vector<int>{1, 200, 0}));
    // The other box must still be drawn in its own style, which shows that bringing the old pen
    // back did not overwrite the entry now in use.
    const PenEntry& kept = target.doc->penTable.at(other.pen - 1u);
    EXPECT_EQ((std::vector<int>{kept.red, kept.dash, kept.width}), (std::vector<int>{1, 3, 45}));

    UndoCommand(target.view); // the paste again, its box with its own styles
    ASSERT_EQ(target.doc->objects.size(), 2u);
    const DrawObject& pasted = target.doc->objects.front();
    EXPECT_EQ(target.doc->penTable.at(pasted.pen - 1u).red, 7);
    EXPECT_EQ(target.doc->brushTable.at(pasted.fill - 1u).red, 7);
}

// An Undo whose objects' pen finds the table full says so and leaves the paste and its record.
TEST_F(ClipboardTest, AnUndoThatFindsTheLineStylesFullChangesNothing) {
    source.Box(R(0, 0, 100, 100), 0, 7);
    source.SelectAll();
    CopySelection(source.view, source.state(), clipboard);
    target.Box(R(0, 0, 10, 10), 0, 200);
    target.SelectAll();
    PasteClipboard(target.view, target.state(), clipboard);
    // 256 different widths are more than the table can take, since the pasted box's pen already
    // holds an entry. The results are dropped because the last calls are bound to find it full.
    for (int i = 0; i < 256; ++i) {
        FindOrAddPen(*target.doc, 1, static_cast<std::uint16_t>(i + 1), 5, 5, 5);
    }
    // Checks two things at once: the table is full, and the red 200 pen the Undo needs is not in
    // it. Had that pen still been there, it would have been found and no message shown.
    ASSERT_FALSE(FindOrAddPen(*target.doc, 0, 0, 200, 0, 0));
    prompter.answer(PromptAnswer::Ok);

    UndoCommand(target.view);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              "The objects cannot be brought back: the drawing already holds 256 line styles.");
    ASSERT_EQ(target.doc->objects.size(), 1u);
    EXPECT_EQ(target.doc->penTable.at(target.doc->objects.front().pen - 1u).red, 7);
    // The failed Undo has to keep its record, or the second attempt below would have nothing to
    // bring back.
    EXPECT_EQ(UndoKindOf(target.view), UndoKind::Pasted);
    // Room made, the Undo brings the box back.
    target.doc->penTable[255] = {};
    // One cleared entry is enough, because the pen is the single line style the box needs and its
    // fill goes into another table.
    UndoCommand(target.view);
    ASSERT_EQ(target.doc->objects.size(), 1u);
    EXPECT_EQ(target.Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    EXPECT_EQ(target.doc->penTable.at(target.doc->objects.front().pen - 1u).red, 200);
}

TEST_F(ClipboardTest, OnePastedObjectIsTheSingleSelection) {
    source.Box(R(0, 0, 1440, 1440));
    source.SelectAll();
    CopySelection(source.view, source.state(), clipboard);
    DrawObject& old = target.Box(R(0, 0, 10, 10));
    target.SelectAll();

    PasteClipboard(target.view, target.state(), clipboard);

    // The old selection was replaced; the copy is centred: (7200 − 1440) / 2, (4800 − 1440) / 2.
    ASSERT_EQ(target.doc->objects.size(), 1u);
    EXPECT_EQ(target.doc->selectionState, SelectionState::One);
    // The pointer has to name the new object: the box selected before the paste is no longer in
    // the drawing's list.
    EXPECT_EQ(target.doc->selectedObject, &target.doc->objects.front());
    EXPECT_EQ(target.Boxes(), std::vector<Rect>{R(2880, 1680, 4320, 3120)});
    // Undo exchanges the paste with the box it replaced.
    (void)old;
    UndoCommand(target.view);
    EXPECT_EQ(target.Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
}

// Text as the clipboard gives it in UTF-8, the bytes the text object should hold, and the expected
// height of its box.
struct TextCase {
    std::string utf8;
    std::string stored;
    int height;
};

class PasteText : public ClipboardTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PasteText, BecomesATextObjectInTheCurrentFont) {
    const TextCase c = GetParam();
    clipboard.putText(c.utf8);
    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(target.doc->objects.size(), 1u);
    const DrawObject& text = target.doc->objects.front();
    ASSERT_EQ(text.type, ObjectType::Text);
    EXPECT_EQ(text.as<TextGeometry>().text, c.stored);
    // Two inches wide, one or two high, centred in the 7200 × 4800 visible area.
    const int top = (4800 - c.height) / 2;
    // Two inches are 2880 units, so the left edge is (7200 − 2880) / 2 = 2160. The top is 1680 for
    // a box one inch high and 960 for two inches.
    EXPECT_EQ(text.as<TextGeometry>().box, R(2160, top, 5040, top + c.height));
    const CurrentFont& font = target.doc->currentFont;
    // A text object keeps its font in the pen field, and fonts are numbered from 0, so no 1 is
    // taken off here as it is for pens and fills.
    const FontEntry& entry = target.doc->fontTable.at(text.pen);
    EXPECT_EQ(entry.pointSize, font.pointSize);
    EXPECT_EQ(FaceNameString(entry.faceName), FaceNameString(font.faceName));
    EXPECT_EQ(target.doc->selectionState, SelectionState::One);
}

// The stored text has one byte a character in the Windows Latin code page: the euro sign becomes
// 0x80 and the check mark, which the page lacks, a question mark. A lone line feed becomes CR LF,
// and an existing CR LF is not doubled. The literals are split before the letter e because it
// would otherwise be read as part of the hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(Texts, PasteText,
                         ::testing::Values(TextCase{"Hello", "Hello", 1440},
                                           TextCase{"Gr\xC3\xBC\xC3\x9F"
                                                    "e \xE2\x82\xAC \xE2\x9C\x93",
                                                    "Gr\xFC\xDF"
                                                    "e \x80 ?",
                                                    1440},
                                           TextCase{"one\ntwo", "one\r\ntwo", 2880},
                                           TextCase{"one\r\ntwo", "one\r\ntwo", 2880}));

TEST_F(ClipboardTest, AnImageBecomesATwentyFourBitBitmap) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    // One pixel that differs from the rest, with three different channel values, shows both which
    // corner is stored first and the order of the channels.
    image.setPixel(0, 0, qRgb(200, 100, 50));
    clipboard.put("image/png", Png(image));

    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(target.doc->objects.size(), 1u);
    const DrawObject& bitmap = target.doc->objects.front();
    ASSERT_EQ(bitmap.type, ObjectType::Bitmap);
    const BitmapGeometry& g = bitmap.as<BitmapGeometry>();
    EXPECT_EQ(g.bitmap.width, 3);
    EXPECT_EQ(g.bitmap.height, 2);
    EXPECT_EQ(g.bitmap.bitsPerPixel, 24);
    // Three pixels of 3 bytes make 9, padded to an even 10; two such rows are the 20 bytes checked
    // next.
    EXPECT_EQ(g.bitmap.widthBytes, 10);
    ASSERT_EQ(g.bitmap.bits.size(), 20u);
    // Bytes run blue, green, red, so the top-left pixel (200, 100, 50) is stored as 50, 100, 200.
    // The fourth byte is the blue of the pixel to its right.
    EXPECT_EQ((std::vector<int>{g.bitmap.bits[0], g.bitmap.bits[1], g.bitmap.bits[2], g.bitmap.bits[3]}),
              (std::vector<int>{50, 100, 200, 30}));
    // 3 × 2 pixels are 45 × 30 units, centred.
    EXPECT_EQ(g.box, R(3577, 2385, 3622, 2415));
}

// The expected box starts at (0, 0), so its right and bottom stand for the width and height; where
// the picture lands is not checked.
struct PictureSizeCase {
    int width;
    int height;
    Rect box; // before centring
};

class PastedPictureSize : public ClipboardTest, public ::testing::WithParamInterface<PictureSizeCase> {};

// On a page of 12240 × 15840 units: a picture larger than the page is made to fit it, in proportion.
TEST_P(PastedPictureSize, FitsThePage) {
    const PictureSizeCase c = GetParam();
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    clipboard.put("image/png", Png(image));
    // state() leaves the page size unset, so the copy is given one here; the view itself stays at
    // 480 × 320 pixels.
    ClipboardViewState state = target.state();
    state.pageWidth = 12240;
    state.pageHeight = 15840;
    target.doc->rulerShown = 0;

    PasteClipboard(target.view, state, clipboard);

    ASSERT_EQ(target.doc->objects.size(), 1u);
    const Rect box = target.doc->objects.front().as<BitmapGeometry>().box;
    EXPECT_EQ(box.right - box.left, c.box.right);
    EXPECT_EQ(box.bottom - box.top, c.box.bottom);
}

// At 15 units a pixel, 3000 × 30 pixels are 45000 × 450 units; fitting the width of 12240 scales
// by 0.272 and makes the height 122. 100 × 2112 pixels are twice the page height, so both sides
// are halved. In the last row 15 units shrink to 1.2, which still leaves a height of 1.
INSTANTIATE_TEST_SUITE_P(Sizes, PastedPictureSize,
                         ::testing::Values(PictureSizeCase{816, 1056,
                                                           R(0, 0, 12240, 15840)},         // the page exactly
                                           PictureSizeCase{3000, 30, R(0, 0, 12240, 122)}, // 45000 × 450
                                           PictureSizeCase{100, 2112, R(0, 0, 750, 15840)}, // 1500 × 31680
                                           PictureSizeCase{10000, 1, R(0, 0, 12240, 1)}));

TEST_F(ClipboardTest, PasteTakesTheFirstUnderstoodFormatInOrder) {
    clipboard.put("application/x-unknown", {1, 2, 3});
    clipboard.putText("first");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    clipboard.put("image/png", Png(image));
    EXPECT_TRUE(CanPaste(clipboard));

    // The unknown type is passed over, and text wins over the image because it comes earlier on
    // the clipboard, not because of its kind.
    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(target.doc->objects.size(), 1u);
    EXPECT_EQ(target.doc->objects.front().type, ObjectType::Text);
}

TEST_F(ClipboardTest, NothingUnderstoodDeletesNothingButRecordsTheSelection) {
    target.Box(R(0, 0, 10, 10));
    target.SelectAll();
    clipboard.put("application/x-unknown", {1, 2, 3});
    EXPECT_FALSE(CanPaste(clipboard));

    PasteClipboard(target.view, target.state(), clipboard);

    EXPECT_EQ(target.Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    // The paste goes through to its end without adding anything and still leaves a record. That
    // differs from refused input, where no record is left.
    EXPECT_EQ(UndoKindOf(target.view), UndoKind::Pasted);
}

// One kind of unusable clipboard: fill puts it there, and message is how the text shown to the
// user must begin.
struct BadInput {
    const char* name;
    std::function<void(MemoryClipboard&)> fill;
    std::string message; // the start of the message shown
};

class PasteRefused : public ClipboardTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(PasteRefused, NamesWhatWasWrongAndKeepsTheSelection) {
    target.Box(R(0, 0, 10, 10));
    target.SelectAll();
    GetParam().fill(clipboard);
    // Queued beforehand, because the message is put up while PasteClipboard is still running.
    prompter.answer(PromptAnswer::Ok);

    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(prompter.questions().size(), 1u);
    // Compares the beginning alone, since some of the expected texts stop just before a detail
    // that varies with the input.
    EXPECT_EQ(prompter.questions()[0].text.substr(0, GetParam().message.size()), GetParam().message);
    EXPECT_EQ(target.Boxes(), std::vector<Rect>{R(0, 0, 10, 10)});
    EXPECT_EQ(target.doc->objects.front().selected, 1);
    EXPECT_EQ(target.doc->selectionState, SelectionState::One);
    // Input that is recognised but unusable must be turned down before the selection is touched,
    // so there is neither a deletion nor anything to undo.
    EXPECT_EQ(UndoKindOf(target.view), UndoKind::None);
}

// The name of a row becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PasteRefused,
    ::testing::Values(
        BadInput{"CountLies",
                 [](MemoryClipboard& c) {
                     // A rectangle record (type 3, next 0) with zero geometry and styles, counted as 5.
                     std::vector<std::uint8_t> block{5, 0, 3};
                     // Two bytes of count and one full record of 48, so the record itself can be
                     // read and the count is the one thing that does not fit.
                     block.resize(2 + 48, 0);
                     c.put("application/x-quillet-objects", block);
                 },
                 "The objects on the clipboard are damaged: the block counts 5 objects but holds 1."},
        BadInput{"StreamCutShort",
                 [](MemoryClipboard& c) {
                     std::vector<std::uint8_t> block{1, 0, 3};
                     // 30 of a record's 48 bytes, so the data ends in the middle of the one object
                     // the count promises.
                     block.resize(2 + 30, 0);
                     c.put("application/x-quillet-objects", block);
                 },
                 "The objects on the clipboard are damaged ("},
        BadInput{"NoCount", [](MemoryClipboard& c) { c.put("application/x-quillet-objects", {7}); },
                 "The objects on the clipboard are damaged: the block is shorter"},
        BadInput{"HugeImage", [](MemoryClipboard& c) { c.put("image/png", PngHeader(100000, 100000)); },
                 "The picture on the clipboard is too large to paste: it is 100000 x 100000 pixels"},
        BadInput{"ImageWiderThanABitmapHolds",
                 [](MemoryClipboard& c) {
                     // At 24 bits a pixel a row takes 33000 bytes, more than the 32767 that fit in
                     // the signed 16-bit widthBytes. A picture 10000 pixels wide, with rows of
                     // 30000 bytes, is still accepted.
                     QImage wide(11000, 1, QImage::Format_RGB32);
                     wide.fill(Qt::white);
                     c.put("image/png", Png(wide));
                 },
                 "The picture on the clipboard is too large to paste: it is 11000 x 1 pixels"},
        BadInput{"DamagedImage",
                 [](MemoryClipboard& c) {
                     // The announced 10 × 10 pixels are a fair size, so the limit on size is
                     // passed and it is the missing pixel data that makes the picture unreadable.
                     auto png = PngHeader(10, 10);
                     png.push_back(0);
                     c.put("image/png", png);
                 },
                 "The picture on the clipboard cannot be read"},
        BadInput{"MetafileCutShort",
                 [](MemoryClipboard& c) {
                     auto wmf = SmallMetafile();
                     // The header still gives the full size, but the last 10 bytes of the records
                     // are gone.
                     wmf.resize(wmf.size() - 10);
                     c.put("image/x-wmf", wmf);
                 },
                 "The metafile picture on the clipboard is damaged ("},
        BadInput{"MetafileOfUnknownType",
                 [](MemoryClipboard& c) {
                     auto wmf = SmallMetafile();
                     // The first word of a metafile is its type, which is 1 or 2 in the standard
                     // format.
                     wmf[0] = 5;
                     c.put("image/x-wmf", wmf);
                 },
                 "The metafile picture on the clipboard is damaged ("},
        BadInput{"MetafileShorterThanItsHeader",
                 [](MemoryClipboard& c) {
                     // Four bytes of a header that takes 18, offered under the office type so that
                     // this way in is covered too.
                     c.put(std::string(kOfficeWmfMimeType), {1, 0, 9, 0});
                 },
                 "The metafile picture on the clipboard is damaged ("},
        BadInput{"MetafileRatioOfOneSign",
                 [](MemoryClipboard& c) {
                     // 0xFFA0 is −96 as a signed word and the other extent is +48. Both extents
                     // negative would give a ratio and both positive a size; mixed signs give
                     // neither.
                     c.put(std::string(kPictureDescriptionMimeType), {8, 0, 0xA0, 0xFF, 48, 0, 0, 0});
                     c.put("image/x-wmf", SmallMetafile());
                 },
                 "The metafile picture on the clipboard has no size"},
        BadInput{"TenMegabytesOfText",
                 [](MemoryClipboard& c) { c.putText(std::string(10 * 1024 * 1024, 'x')); },
                 "The text on the clipboard is too long to paste: a text object holds at most 65524"},
        BadInput{"TextJustOverTheLimit",
                 [](MemoryClipboard& c) { c.putText(std::string(kMaxTextLength + 1, 'x')); },
                 "The text on the clipboard is too long to paste"}),
    [](const ::testing::TestParamInfo<BadInput>& row) { return std::string(row.param.name); });

TEST_F(ClipboardTest, AMetafileThatOnlyCarriesAnEnhancedOneIsPastedWithANote) {
    // The header, a comment escape holding the start of an enhanced metafile piece, the end.
    std::vector<std::uint8_t> wmf = {1,   0,   9,   0,   0, 3, 21, 0, 0,    0,    0,  0, 9, 0,
                                     0,   0,   0,   0,   9, 0, 0,  0, 0x26, 0x06, 15, 0, 8, 0,
                                     'W', 'M', 'F', 'C', 1, 0, 0,  0, 3,    0,    0,  0, 0, 0};
    // The sizes in the bytes are in 16-bit words and have to agree: 9 for the header, 9 for the
    // escape record and 3 for the end record make the 21 given in the header.
    clipboard.put("image/x-wmf", wmf);
    // The note needs an answer even though the paste goes ahead, and the object is in the drawing
    // all the same.
    prompter.answer(PromptAnswer::Ok);
    PasteClipboard(target.view, target.state(), clipboard);
    EXPECT_EQ(target.doc->objects.size(), 1u);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              "This picture is held as an enhanced metafile, which is not drawn "
              "here; its own records draw nothing.");
}

TEST_F(ClipboardTest, TextOfTheLongestLengthIsPasted) {
    // The limit itself is still allowed; the refusals above include a text one character longer.
    clipboard.putText(std::string(kMaxTextLength, 'x'));
    PasteClipboard(target.view, target.state(), clipboard);
    ASSERT_EQ(target.doc->objects.size(), 1u);
    EXPECT_EQ(target.doc->objects.front().as<TextGeometry>().text.size(), kMaxTextLength);
}

TEST_F(ClipboardTest, DuplicateLeavesTheOriginalsAndSelectsTheCentredCopies) {
    DrawObject& original = source.Box(R(0, 0, 1440, 1440));
    source.SelectAll();

    // The same clipboard serves as the place to copy to and the place to paste from, which makes
    // this a copy and a paste in one call.
    DuplicateSelection(source.view, source.state(), clipboard, clipboard);

    ASSERT_EQ(source.doc->objects.size(), 2u);
    EXPECT_EQ(source.Boxes(), (std::vector<Rect>{R(2880, 1680, 4320, 3120), R(0, 0, 1440, 1440)}));
    // The original must lose its selection, because a paste replaces what is selected; were it
    // still selected, it would be gone and one object would be left.
    EXPECT_EQ(original.selected, 0);
    EXPECT_EQ(source.doc->objects.front().selected, 1);
    EXPECT_EQ(source.doc->selectionState, SelectionState::One);
}

TEST_F(ClipboardTest, DuplicateWithNothingSelectedDoesNothing) {
    source.Box(R(0, 0, 1440, 1440));
    // Making the box may have been logged, so the log is emptied to leave what DuplicateSelection
    // does on its own.
    source.view.clearLog();
    DuplicateSelection(source.view, source.state(), clipboard, clipboard);
    EXPECT_EQ(source.doc->objects.size(), 1u);
    EXPECT_TRUE(clipboard.held.empty());
    EXPECT_TRUE(source.view.objectHandles.empty());
}

TEST_F(ClipboardTest, CutCopiesAndDeletesAndUndoBringsTheObjectsBack) {
    TwoBoxes(source);
    // Made after TwoBoxes has selected everything there was, so this box stays unselected and must
    // survive the cut.
    source.Box(R(5000, 5000, 5100, 5100)); // not selected

    CutSelection(source.view, source.state(), clipboard);

    EXPECT_EQ(source.Boxes(), std::vector<Rect>{R(5000, 5000, 5100, 5100)});
    ASSERT_NE(clipboard.find(kObjectsMimeType), nullptr);
    // The low byte of the object count at the head of the block: the two selected boxes and not
    // the third.
    EXPECT_EQ(clipboard.find(kObjectsMimeType)->bytes[0], 2);
    UndoCommand(source.view);
    EXPECT_EQ(source.doc->objects.size(), 3u);
    // The objects come back selected, as they were when they were cut.
    EXPECT_EQ(CountSelected(*source.doc), 2u);
}

TEST_F(ClipboardTest, APastedSymbolInFrontIsUnlinked) {
    DrawObject& back = *CreateObject(*source.doc, ObjectType::Symbol);
    back.as<SymbolGeometry>().box = R(0, 0, 1440, 1440);
    back.as<SymbolGeometry>().linked = 1;
    // Made second and therefore in front. Both symbols are linked at first, so a difference after
    // the paste comes from their places in the order.
    DrawObject& front = *CreateObject(*source.doc, ObjectType::Symbol);
    front.as<SymbolGeometry>().box = R(0, 0, 1440, 1440);
    front.as<SymbolGeometry>().linked = 1;
    source.SelectAll();
    CopySelection(source.view, source.state(), clipboard);

    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(target.doc->objects.size(), 2u);
    // The plain paste clears the link of the front object alone; the symbol behind it keeps the
    // value it was copied with.
    EXPECT_EQ(target.doc->objects.front().as<SymbolGeometry>().linked, 0);
    EXPECT_EQ(target.doc->objects.back().as<SymbolGeometry>().linked, 1);
}

// A paste reads over the objects the record of the paste before held (a box under a symbol with a
// member, a box under a text, and more records than objects): the drawing is what a paste without
// such a record gives, object for object and style for style.
TEST_F(ClipboardTest, APasteOverTheObjectsOfTheLastRecordGivesWhatAFreshPasteGives) {
    MemoryClipboard second;
    DrawObject& symbol = *CreateObject(*source.doc, ObjectType::Symbol);
    symbol.as<SymbolGeometry>().box = R(100, 100, 900, 900);
    symbol.as<SymbolGeometry>().childrenWord = 1;
    // A member is made on its own and moved into the symbol's list, so it never enters the
    // drawing's list as an object in its own right.
    auto member = MakeObject(ObjectType::Rectangle);
    member->as<BoxGeometry>().box = R(0, 0, 50, 50);
    member->pen = *FindOrAddPen(*source.doc, 2, 30, 1, 2, 3);
    symbol.as<SymbolGeometry>().children.pushBack(std::move(member));
    DrawObject& text = *CreateObject(*source.doc, ObjectType::Text);
    text.as<TextGeometry>() = {R(0, 0, 700, 300), "pasted over a box"};
    text.pen = *FindOrAddFont(*source.doc, "Tms Rmn", 12, kFontBold, 0, 0);
    DrawObject& polygon = *CreateObject(*source.doc, ObjectType::Polygon);
    polygon.as<PointListGeometry>() = {R(0, 0, 40, 40), {{0, 0}, {40, 0}, {40, 40}}};
    polygon.pen = *FindOrAddPen(*source.doc, 0, 15, 9, 9, 9);
    polygon.group = 3;
    source.SelectAll();
    CopySelection(source.view, source.state(), second);
    // The three objects are already held by the second clipboard, so the source can be emptied and
    // used again for the two boxes of the first paste.
    FreeDocumentObjects(*source.doc);
    TwoBoxes(source);
    CopySelection(source.view, source.state(), clipboard);

    Drawing fresh{shared, prompter, values};
    shared.openDocuments.add(*fresh.doc);
    // Both drawings go through the same first paste, so their tables and groups start out equal
    // and the undo record is the one thing that will set them apart.
    for (Drawing* d : {&target, &fresh}) {
        TwoBoxes(*d);
        PasteClipboard(d->view, d->state(), clipboard); // the record holds the two boxes
    }
    // From here on fresh has no old record whose objects the next paste could read over, which
    // makes it the yardstick for target.
    DiscardUndo(fresh.view);
    ASSERT_EQ(CountSelected(*target.doc), 2u);
    const std::vector<Rect> firstPaste = target.Boxes();
    PasteClipboard(target.view, target.state(), second);
    PasteClipboard(fresh.view, fresh.state(), second);

    const auto stream = [](const Drawing& d) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        // Writing the objects out lets whole lists be compared in one go, members and styles
        // included, without naming each field.
        WriteObjectStream(out, *d.doc, true, 0, 0, d.doc->objects);
        return bytes;
    };
    ASSERT_EQ(target.doc->objects.size(), 3u);
    EXPECT_EQ(stream(target), stream(fresh));
    EXPECT_EQ(target.doc->penTable, fresh.doc->penTable);
    EXPECT_EQ(target.doc->fontTable, fresh.doc->fontTable);
    // Symbol, text and polygon were made in that order, so from the front the symbol is last and
    // the text stands at index 1.
    EXPECT_EQ(target.doc->objects.back().as<SymbolGeometry>().children.size(), 1u);
    EXPECT_EQ(target.doc->objects.at(1).as<TextGeometry>().text, "pasted over a box");
    EXPECT_EQ(target.doc->selectionBounds, fresh.doc->selectionBounds);
    // Undo brings back the objects of the first paste.
    UndoCommand(target.view);
    EXPECT_EQ(target.Boxes(), firstPaste);
    FreeDocumentObjects(*fresh.doc);
    // The teardown knows about source and target alone, so this drawing is cleaned up here, before
    // it goes out of scope.
    shared.openDocuments.remove(*fresh.doc);
}

// A drawing read from its file, everything copied and pasted over everything: Undo gives the
// bytes of the drawing's objects and style tables back as they were read (the stored handle words
// too), Redo those after the paste. (The selection words of the document record are the
// selection's own.)
TEST_F(ClipboardTest, UndoAndRedoOfAPasteOverEverythingGiveTheDrawingsBytes) {
    target.Box(R(0, 0, 100, 100), 2, 10);
    target.Box(R(300, 0, 400, 100), 2, 20);
    DrawObject& text = *CreateObject(*target.doc, ObjectType::Text);
    text.as<TextGeometry>() = {R(0, 200, 500, 300), "kept as it was"};
    text.pen = *FindOrAddFont(*target.doc, "Helv", 10, 0, 0, 0);
    DrawObject& line = *CreateObject(*target.doc, ObjectType::Segment);
    line.as<PointListGeometry>() = {R(0, 0, 90, 90), {{0, 90}, {90, 0}, {45, 45}}};
    line.pen = *FindOrAddPen(*target.doc, 1, 30, 5, 6, 7);
    const auto bytes = [&] {
        std::vector<std::uint8_t> out;
        ByteWriter writer(out);
        WriteDrawing(writer, *target.doc);
        return out;
    };
    // Leaves out the document record, whose selection words may change, and takes in the object
    // list and the three style tables entry by entry, unused ones included. A style that came back
    // in another entry would therefore show up.
    const auto objectsAndTables = [&] {
        std::vector<std::uint8_t> out;
        ByteWriter writer(out);
        WriteObjectList(writer, target.doc->objects);
        for (const auto& e : target.doc->penTable) {
            out.insert(out.end(),
                       {e.inUse, e.red, e.green, e.blue, std::uint8_t(e.dash), std::uint8_t(e.width)});
        }
        for (const auto& e : target.doc->brushTable) {
            out.insert(out.end(), {e.inUse, e.red, e.green, e.blue, std::uint8_t(e.hatch)});
        }
        for (const auto& e : target.doc->fontTable) {
            out.insert(out.end(), e.faceName.begin(), e.faceName.end());
            out.push_back(std::uint8_t(e.pointSize));
        }
        return out;
    };
    const std::vector<std::uint8_t> made = bytes();
    // Emptied and filled again from its own bytes, so the test starts with objects as a file gives
    // them and not as the calls above built them.
    FreeDocumentObjects(*target.doc);
    ByteReader in(made);
    ASSERT_TRUE(ReadDrawing(in, *target.doc));
    RebuildStyles(*target.doc);
    target.SelectAll();
    const std::vector<std::uint8_t> read = objectsAndTables();
    CopySelection(target.view, target.state(), clipboard);

    PasteClipboard(target.view, target.state(), clipboard);
    const std::vector<std::uint8_t> pasted = objectsAndTables();
    // Guards the test itself: if the paste had changed nothing, the comparisons after each Undo
    // would hold without proving anything.
    ASSERT_NE(pasted, read);
    UndoCommand(target.view);
    EXPECT_EQ(objectsAndTables(), read);
    // Undo exchanges the two states, so a second call works as Redo and a third as Undo again. The
    // third shows that nothing is lost by going back and forth.
    UndoCommand(target.view);
    EXPECT_EQ(objectsAndTables(), pasted);
    UndoCommand(target.view);
    EXPECT_EQ(objectsAndTables(), read);
}

// The objects an Undo of a Paste brings back take new handle words, as a read of their stream
// gives them: a drawing saved afterwards numbers them as it numbers new objects.
TEST_F(ClipboardTest, ObjectsAPasteUndoesBringBackTakeNewHandleWords) {
    target.Box(R(0, 0, 100, 100), 2, 10);
    target.Box(R(300, 0, 400, 100), 2, 20);
    // Values that are not zero and differ from one another, so the zeros checked at the end can
    // only come from the paste and its Undo.
    std::uint16_t word = 0x4410;
    for (DrawObject& o : target.doc->objects) {
        o.handles = {word, static_cast<std::uint16_t>(word + 4), static_cast<std::uint16_t>(word + 8)};
        word += 0x20;
    }
    target.SelectAll();
    CopySelection(target.view, target.state(), clipboard);
    PasteClipboard(target.view, target.state(), clipboard);
    UndoCommand(target.view);

    ASSERT_EQ(target.doc->objects.size(), 2u);
    for (const DrawObject& o : target.doc->objects) {
        EXPECT_EQ(o.handles.geometry, 0);
        EXPECT_EQ(o.handles.next, 0);
        EXPECT_EQ(o.handles.prev, 0);
    }
}

// A symbol with two member boxes, copied; pasted with each method.
class PasteMethods : public ClipboardTest {
protected:
    void SetUp() override {
        // Replaces the fixture's SetUp, so that one is called first; it puts both drawings on the
        // open list.
        ClipboardTest::SetUp();
        DrawObject& symbol = *CreateObject(*source.doc, ObjectType::Symbol);
        SymbolGeometry& g = symbol.as<SymbolGeometry>();
        g.box = R(1440, 1440, 2880, 2880);
        // Copied without a link, so a link after the paste comes from the chosen method.
        g.linked = 0;
        for (const Rect box : {R(0, 0, 100, 100), R(200, 200, 300, 300)}) {
            auto member = MakeObject(ObjectType::Rectangle);
            member->as<BoxGeometry>().box = box;
            g.children.pushBack(std::move(member));
        }
        g.childrenWord = 1;
        source.SelectAll();
        CopySelection(source.view, source.state(), clipboard);
    }
};

TEST_F(PasteMethods, LinkedGivesALinkedSymbol) {
    PasteClipboard(target.view, target.state(), clipboard, PasteMethod::SymbolLinked);
    ASSERT_EQ(target.doc->objects.size(), 1u);
    EXPECT_EQ(target.doc->objects.front().as<SymbolGeometry>().linked, 1);
    EXPECT_EQ(target.doc->objects.front().as<SymbolGeometry>().children.size(), 2u);
}

TEST_F(PasteMethods, SeparateObjectsGivesTheMembersSelectedAndCentred) {
    PasteClipboard(target.view, target.state(), clipboard, PasteMethod::SeparateObjects);
    // Two objects and not three: the symbol that held the boxes is gone, and its members take its
    // place in the drawing's own list.
    ASSERT_EQ(target.doc->objects.size(), 2u);
    EXPECT_EQ(target.doc->objects.front().type, ObjectType::Rectangle);
    EXPECT_EQ(CountSelected(*target.doc), 2u);
    EXPECT_EQ(target.doc->selectionState, SelectionState::Several);
    // Their union (0, 0, 300, 300) centred in 7200 × 4800: moved by (3450, 2250).
    EXPECT_EQ(target.doc->selectionBounds, R(3450, 2250, 3750, 2550));
}

TEST_F(ClipboardTest, ManyGroupsAreRenumberedAsOneByOne) {
    // Each pasted group takes the smallest number free at that moment: a number its own members
    // gave up is free again for a later group.
    DrawObject& a = target.Box(R(0, 0, 1, 1), 5);
    DrawObject& b = target.Box(R(0, 0, 1, 1), 2); // front-most
    // The renumbering picks its objects by this flag. The document's selection state is not set
    // here, and the result does not depend on it.
    a.selected = 1;
    b.selected = 1;
    RenumberPastedGroups(*target.doc);
    // b (2) → 1, leaving 2 free; a (5) → 2.
    EXPECT_EQ(b.group, 1);
    EXPECT_EQ(a.group, 2);
}

// Front to back: the selected groups, the unselected groups behind them (each carried once), and
// the numbers each selected object ends with.
TEST_F(ClipboardTest, PastedGroupsTakeTheSmallestFreeNumberEvenBelowOnesAlreadyGiven) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> selected;
        std::vector<std::uint16_t> unselected;
        std::vector<std::uint16_t> expected;
    };
    std::vector<std::uint16_t> carried; // 3 to 131: the only free number is 132, past one word of bits
    for (std::uint16_t g = 3; g <= 131; ++g) {
        carried.push_back(g);
    }
    // In the first row the front 4 becomes 3. The 2 then gets 5 and not 4, because the third
    // object still carries 4 at that moment; that object follows its group to 3, and 0 stays
    // ungrouped. In the second row 1 becomes 132, which sets 1 free for the object that had 2.
    const Case cases[] = {
        {"one old number, one new", {4, 2, 4, 0}, {1}, {3, 5, 3, 0}},
        {"a number given up comes back below the last one given", {1, 2}, carried, {132, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDocumentObjects(*target.doc);
        // Walked backwards because each new box goes to the front: the last value is made first
        // and ends up furthest back. The unselected boxes come before the selected ones, so they
        // lie behind them.
        for (auto g = c.unselected.rbegin(); g != c.unselected.rend(); ++g) {
            target.Box(R(0, 0, 1, 1), *g);
        }
        for (auto g = c.selected.rbegin(); g != c.selected.rend(); ++g) {
            target.Box(R(0, 0, 1, 1), *g).selected = 1;
        }
        RenumberPastedGroups(*target.doc);
        std::vector<std::uint16_t> got;
        for (std::size_t i = 0; i < c.selected.size(); ++i) {
            // The selected boxes are the first ones in the list, so their index there matches the
            // index in the row.
            got.push_back(target.doc->objects.at(i).group);
        }
        EXPECT_EQ(got, c.expected);
    }
}

// The metafile played as a picture is placed: anisotropic, the viewport the picture's size, on white.
QImage PlayedPicture(const std::vector<std::uint8_t>& wmf, int width, int height) {
    QImage played(width, height, QImage::Format_RGB32);
    played.fill(Qt::white);
    platform::RasterDc dc(played);
    dc.setMapMode(platform::MapMode::Anisotropic);
    // The viewport is fixed here and the window extent is left to the metafile's own records;
    // together they scale the drawing to the image.
    dc.setViewportExtent({width, height});
    const platform::PlayResult result = platform::PlayMetafile(wmf, dc);
    EXPECT_TRUE(result.ok());
    // A skipped record would mean that the copy wrote something the player cannot draw, even if
    // the pixels happened to agree.
    EXPECT_EQ(result.recordsSkipped, 0u);
    return played;
}

// The pixels in which a picture differs from a PNG of the same size.
int DifferingPixels(const QImage& picture, const std::vector<std::uint8_t>& png) {
    QImage direct;
    EXPECT_TRUE(direct.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(direct.size(), picture.size());
    int differing = 0;
    // The smaller of the two sizes bounds the loops, so a mismatch fails the check above without
    // reading outside an image. If the PNG cannot be loaded, the count is 0 but the test has
    // failed already.
    for (int y = 0; y < std::min(direct.height(), picture.height()); ++y) {
        for (int x = 0; x < std::min(direct.width(), picture.width()); ++x) {
            differing += (picture.pixel(x, y) & 0xFFFFFF) != (direct.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return differing;
}

TEST_F(ClipboardTest, CopyOffersAMetafileThatPlaysAsThePictureBeforeThePng) {
    source.doc->rulerShown = 1;
    source.doc->originX = 720;
    source.doc->originY = 360;
    TwoBoxes(source);
    MetafilePictureRecorder recorder;

    // The recorder is what adds the metafile formats: the same copy without one offers the objects
    // and the PNG alone.
    EXPECT_EQ(CopySelection(source.view, source.state(), clipboard, &recorder), 2u);

    ASSERT_EQ(clipboard.formats(),
              (std::vector<std::string>{
                  "application/x-quillet-objects", "application/x-quillet-metafilepict", "image/x-wmf",
                  "application/x-openoffice-wmf;windows_formatname=\"Image WMF\"", "image/png"}));
    // Anisotropic, -96, -48, handle word 0.
    EXPECT_EQ(clipboard.held[1].bytes, (std::vector<std::uint8_t>{8, 0, 0xA0, 0xFF, 0xD0, 0xFF, 0, 0}));
    const std::vector<std::uint8_t>& wmf = clipboard.held[2].bytes;
    // The same metafile goes out under two type names, so a program that knows either of them can
    // take it.
    EXPECT_EQ(clipboard.held[3].bytes, wmf);

    const QImage played = PlayedPicture(wmf, 96, 48);
    EXPECT_EQ(DifferingPixels(played, clipboard.held[4].bytes), 0);
    EXPECT_EQ(played.pixel(24, 24) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(played.pixel(60, 24) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ClipboardTest, TheCopiedMetafileShowsTextAsThePngDoes) {
    const CurrentFont& font = source.doc->currentFont;
    DrawObject& text = *CreateObject(*source.doc, ObjectType::Text);
    text.pen = *FindOrAddFont(*source.doc, FaceNameString(font.faceName), font.pointSize, font.styleBits,
                              font.pitchAndFamily, font.charSet);
    // 2880 × 1440 units are 192 × 96 pixels, the size at which the metafile is played below.
    text.as<TextGeometry>() = TextGeometry{R(0, 0, 2880, 1440), "Quillet"};
    source.SelectAll();
    MetafilePictureRecorder recorder;

    CopySelection(source.view, source.state(), clipboard, &recorder);

    ASSERT_EQ(clipboard.held.size(), 5u);
    const QImage played = PlayedPicture(clipboard.held[2].bytes, 192, 96);
    EXPECT_EQ(DifferingPixels(played, clipboard.held[4].bytes), 0);
    // Two blank pictures would agree as well, so the dark pixels are counted to make sure that
    // text was drawn.
    int dark = 0;
    for (int y = 0; y < played.height(); ++y) {
        for (int x = 0; x < played.width(); ++x) {
            dark += qGray(played.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20); // the letters are there
}

// description holds four 16-bit words, low byte first: the mapping mode, the two extents and a
// handle word. width and height are the size the pasted object should have.
struct MetafileSizeCase {
    const char* name;
    std::vector<std::uint8_t> description;
    int width; // LogicalUnits, at 96 pixels per inch on a 1024 × 768 display (270 × 203 mm)
    int height;
};

class PastedMetafileSize : public ClipboardTest, public ::testing::WithParamInterface<MetafileSizeCase> {};

TEST_P(PastedMetafileSize, FollowsTheMappingModeAndExtents) {
    const MetafileSizeCase& c = GetParam();
    const std::vector<std::uint8_t> wmf = SmallMetafile();
    clipboard.put(std::string(kPictureDescriptionMimeType), c.description);
    clipboard.put("image/x-wmf", wmf);
    // A picture of another size offered after the metafile; it would be pasted if the metafile
    // were passed over.
    clipboard.put("image/png", Png(QImage(4, 4, QImage::Format_RGB32)));

    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(target.doc->objects.size(), 1u);
    const DrawObject& o = target.doc->objects.front();
    ASSERT_EQ(o.type, ObjectType::Metafile);
    const MetafileGeometry& g = o.as<MetafileGeometry>();
    EXPECT_EQ(g.box.right - g.box.left, c.width);
    EXPECT_EQ(g.box.bottom - g.box.top, c.height);
    EXPECT_EQ(g.picture.mappingMode, c.description[0]);
    // Joins the two bytes and reads them as a signed word, so A0 FF becomes 0xFFA0, which is −96.
    EXPECT_EQ(g.picture.xExt, static_cast<std::int16_t>(c.description[2] | c.description[3] << 8));
    EXPECT_EQ(g.picture.bits, wmf);
    EXPECT_EQ(o.selected, 1);
}

// Pixels become units by a factor of 15: 200 × 50 pixels are 3000 × 750. Without extents the
// picture comes out at 100 × 100 pixels. In the last row the ratio is scaled so that it fits a
// quarter of the display, 6750 × 5075 hundredths of a millimetre; 96 × 70 = 6720 of them are 254
// pixels, or 3810 units.
INSTANTIATE_TEST_SUITE_P(
    Rules, PastedMetafileSize,
    ::testing::Values(
        // MM_TEXT: the extents are the pixels, 200 × 50.
        MetafileSizeCase{"OtherMode", {1, 0, 200, 0, 50, 0, 0, 0}, 3000, 750},
        MetafileSizeCase{"NoExtent", {8, 0, 0, 0, 0, 0, 0, 0}, 1500, 1500},
        // 25.4 × 12.7 mm: 1024 × 2540 / 270 / 100 = 96 and 768 × 1270 / 203 / 100 = 48 pixels.
        MetafileSizeCase{"HundredthsOfAMillimetre", {7, 0, 0xEC, 0x09, 0xF6, 0x04, 0, 0}, 1440, 720},
        // -96 × -48: s = min(6750 / 96, 5075 / 48) = 70, giving 254 × 127 pixels.
        MetafileSizeCase{"AspectRatio", {8, 0, 0xA0, 0xFF, 0xD0, 0xFF, 0, 0}, 3810, 1905}),
    [](const ::testing::TestParamInfo<MetafileSizeCase>& row) { return std::string(row.param.name); });

TEST_F(ClipboardTest, APlaceableMetafileIsSizedByItsBoundingBoxAndStoredWithoutThatHeader) {
    const std::vector<std::uint8_t> wmf = SmallMetafile();
    // The box divided by the units per inch gives 2 × 1 inches. An inch is 96 × 15 = 1440 units
    // here, so the object's size comes out equal to the box.
    std::vector<std::uint8_t> placeable = Placeable(2880, 1440, 1440); // 2 × 1 inches
    placeable.insert(placeable.end(), wmf.begin(), wmf.end());
    clipboard.put(std::string(kOfficeWmfMimeType), placeable);
    EXPECT_TRUE(CanPaste(clipboard));

    PasteClipboard(target.view, target.state(), clipboard);

    ASSERT_EQ(target.doc->objects.size(), 1u);
    const MetafileGeometry& g = target.doc->objects.front().as<MetafileGeometry>();
    EXPECT_EQ(g.box.right - g.box.left, 2880);
    EXPECT_EQ(g.box.bottom - g.box.top, 1440);
    EXPECT_EQ(g.picture.mappingMode, 8);
    // Stored without the placeable header, the box as the window: SetWindowOrg(0, 0) and
    // SetWindowExt(2880, 1440) before the metafile's own records, its size 10 words larger.
    std::vector<std::uint8_t> expected(wmf.begin(), wmf.begin() + 18);
    expected.insert(expected.end(),
                    {5, 0, 0, 0, 0x0B, 0x02, 0, 0, 0, 0, 5, 0, 0, 0, 0x0C, 0x02, 0xA0, 0x05, 0x40, 0x0B});
    expected.insert(expected.end(), wmf.begin() + 18, wmf.end());
    // Byte 6 is the low byte of the file size in words, and the two records add 5 words each.
    // Changing this byte alone is enough as long as the sum stays below 256.
    expected[6] = static_cast<std::uint8_t>(expected[6] + 10);
    EXPECT_EQ(g.picture.bits, expected);
    platform::RecordingDc played;
    // The stored bytes have to play as well as match, which shows that the sizes in the changed
    // header still agree with the records.
    EXPECT_TRUE(platform::PlayMetafile(g.picture.bits, played).ok());
}

TEST_F(ClipboardTest, AMetafileAloneCanBePastedButItsDescriptionAloneCannot) {
    // The description tells how large a picture is but holds none, so it does not count as
    // something to paste until the metafile is there too.
    clipboard.put(std::string(kPictureDescriptionMimeType), {8, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(CanPaste(clipboard));
    clipboard.put("image/x-wmf", SmallMetafile());
    EXPECT_TRUE(CanPaste(clipboard));
}

} // namespace
} // namespace quillet::edit
