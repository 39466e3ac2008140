/*
 * Builds the bytes of drawing files in memory, along with the number of top-level objects and the
 * offsets of words that need not survive reading. A drawing is a record followed by a list of
 * objects, each a header and a body, and a symbol's body can carry a list of its own. The body
 * functions make the payloads, Object pairs them with header values, and List writes them out in
 * order with their links. The record's bytes must be in the fixture before List runs, because the
 * offsets it notes are counted from the start of the file.
 */
#include "support/DrawingFixtures.h"

#include <vector>

namespace quillet::testing {

namespace {

constexpr int kHandle = 0x3A2;

struct ObjectBytes {
    Bytes header; // next and prev filled in by the list builder
    Bytes body;   // payload and, for a symbol, its children
    int type, fill, endings, pen, group, selected;
};

// Keeps the header values as numbers; the header's bytes are written in List, where the position
// that decides next and prev is known.
ObjectBytes Object(int type, int fill, int endings, int pen, int group, int selected, Bytes body) {
    return ObjectBytes{{}, std::move(body), type, fill, endings, pen, group, selected};
}

// A list in file order with next nonzero except in the last record, prev zero in the first.
Bytes List(std::vector<ObjectBytes> objects, DrawingFixture* fixture, bool topLevel) {
    Bytes out;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectBytes& o = objects[i];
        const bool last = i + 1 == objects.size();
        if (topLevel && fixture) {
            // The list's bytes are not yet appended, so the offset is the record's size, plus the
            // list so far, plus 12 within the header. Nested lists pass no fixture, since their
            // offsets would count from the wrong start.
            fixture->ignoredWords.insert(out.size() + 12 + fixture->bytes.size()); // selected, cleared
        }
        // In a list of three the next words are 0x3A4, 0x3A6 and 0, and the prev words 0, 0x3A4
        // and 0x3A6.
        out.append(Header(o.type, o.fill, o.endings, o.pen, o.group, o.selected,
                          last ? 0 : kHandle + 2 * int(i) + 2, i == 0 ? 0 : kHandle + 2 * int(i)));
        out.append(o.body);
    }
    return out;
}

Bytes TextBody(int l, int t, int r, int b, const std::string& s) {
    Bytes g;
    // The length leaves out the closing zero byte: "Hello\r\nWorld" is stored as 12 followed by 13
    // bytes.
    g.rect(l, t, r, b).w(static_cast<int>(s.size())).raw(s).b(0);
    return g;
}

Bytes PointsBody(const std::vector<std::pair<int, int>>& pts) {
    // Starts from the far ends of the 16-bit range so that the first point replaces all four. The
    // points (-100, 0), (0, -50) and (100, 0) give the box -100, -50, 100, 0. An empty list would
    // leave the box inside out.
    int l = 32767, t = 32767, r = -32768, b = -32768;
    for (auto [x, y] : pts) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    }
    Bytes g;
    g.rect(l, t, r, b).w(static_cast<int>(pts.size()));
    for (auto [x, y] : pts) {
        g.w(x).w(y);
    }
    return g;
}

Bytes BitmapBody(int width, int height, int widthBytes, int planes, int bpp) {
    Bytes g;
    g.rect(3000, 3000, 3000 + width * 15, 3000 + height * 15).w(0x4C2);
    g.w(0).w(width).w(height).w(widthBytes).b(planes).b(bpp).dw(0x12340000u);
    // Rows are padded to an even number of bytes, so 33 one-bit pixels take 6, and 10 rows in one
    // plane make 60.
    const int count = widthBytes * planes * height;
    for (int i = 0; i < count; ++i) {
        // As 37 is odd, no value repeats within 256 bytes, so a lost or shifted byte shows up.
        g.b((i * 37 + 11) & 0xFF);
    }
    return g;
}

Bytes MetafileBody() {
    Bytes g;
    g.rect(4000, 100, 5000, 600).w(0x5E2);
    g.w(8).w(1000).w(500).w(0x6F2);
    // A standard metafile header (9 words) and the end record (3 words), then slack.
    Bytes mf;
    // The size in the header is 12 words, the 9 of the header and the 3 of the end record. The
    // byte length written before the metafile counts the slack too.
    mf.w(1).w(9).w(0x300).dw(12).w(0).dw(3).w(0);
    mf.dw(3).w(0);
    mf.zeros(16);
    g.dw(static_cast<std::uint32_t>(mf.size())).append(mf);
    return g;
}

// The words of the record that reading clears (modified, the ruler-mark count, the selected
// object, the selection state) or rebuilds (use counts and shared slots).
void IgnoreRecordWords(DrawingFixture& f) {
    for (const std::size_t at : {std::size_t{4}, std::size_t{26}, std::size_t{28}, std::size_t{46}}) {
        f.ignoredWords.insert(at);
    }
    // Three tables of 256 entries follow one another, each with 256 words behind it. Entries of 42
    // bytes from 104 end at 104 + 42 * 256 = 10856, where the first words start; the entries of 10
    // bytes start at 11368 and 14440.
    for (std::size_t i = 0; i < 256; ++i) {
        f.ignoredWords.insert(10856 + 2 * i);
        f.ignoredWords.insert(13928 + 2 * i);
        f.ignoredWords.insert(17000 + 2 * i);
        f.ignoredWords.insert(104 + 42 * i + 40);
        f.ignoredWords.insert(11368 + 10 * i + 8);
        f.ignoredWords.insert(14440 + 10 * i + 8);
    }
}

} // namespace

DrawingFixture BoxDrawing(int left, int top, int right, int bottom) {
    DrawingFixture f;
    RecordBytes rec;
    rec.word(4, 1).word(6, 1).word(8, 1).word(10, 1);
    rec.text(62, "Helv").word(94, 10);
    // Equal corners ask for a drawing without objects. A box flat in one direction only still gets
    // its object.
    const bool empty = left == right && top == bottom;
    rec.word(102, empty ? 0 : 0x2B6);
    f.bytes = rec.bytes();
    IgnoreRecordWords(f);
    if (!empty) {
        Bytes box;
        box.rect(left, top, right, bottom);
        f.objectCount = 1;
        f.bytes.append(List({Object(3, 0, 0, 0, 0, 1, box)}, &f, true));
    }
    return f;
}

DrawingFixture EverythingDrawing() {
    DrawingFixture f;
    RecordBytes rec;
    rec.word(0, 0).word(2, 7).word(4, 1).word(6, 0).word(8, 1).word(10, 0).word(12, 8);
    rec.word(14, 9000).word(16, 7000).word(18, 720).word(20, 1440);
    rec.word(22, 100).word(24, 200).word(26, 1).word(28, 0x1234);
    rec.word(30, 1).word(32, 2).word(34, 3).word(36, 4);
    rec.word(38, 10).word(40, 20).word(42, 30).word(44, 40).word(46, 1);
    rec.word(48, 0).word(50, 300).word(52, 300).word(54, 9);
    rec.word(56, 3).word(58, 2).word(60, 1);
    rec.text(62, "Tms Rmn").word(94, 12).word(96, 1).word(98, 0x12).word(100, 0);
    rec.word(102, 0x2B6);
    rec.font(0, "Helv", 0x22, 0, 10, 0, 0, 0).font(1, "Tms Rmn", 0x12, 0, 12, 1, 0, 1);
    rec.brush(1, 255, 0, 0, 0, 0, 0);
    for (int hatch = 1; hatch <= 6; ++hatch) {
        rec.brush(hatch + 1, 0, 0, 40 * hatch, hatch, 0, hatch);
    }
    rec.pen(1, 0, 0, 0, 0, 0, 0, 0);
    for (int dash = 1; dash <= 4; ++dash) {
        rec.pen(dash + 1, 0, 100, 0, dash, 0, 0, dash);
    }
    rec.pen(6, 0, 0, 255, 0, 45, 0, 5);
    // Fills the range behind the last table with words that differ by offset, from 0x5A68 at
    // 17512, so that a misplaced one is noticed.
    for (std::size_t i = 17512; i < 17768; i += 2) {
        rec.word(i, 0x5A00 + static_cast<int>(i & 0xFF));
    }
    f.bytes = rec.bytes();
    IgnoreRecordWords(f);

    std::vector<ObjectBytes> objects;
    objects.push_back(Object(2, 0, 0, 1, 0, 1, TextBody(100, 100, 2000, 600, "Hello\r\nWorld")));
    // Nine lines cover the endings 0 to 8, while the pen runs through slots 1 to 6 and starts over
    // at 1 for endings 6.
    for (int endings = 0; endings <= 8; ++endings) {
        Bytes line;
        line.w(500 + 10 * endings).w(300).w(100).w(700 + 10 * endings);
        objects.push_back(Object(1, 0, endings, 1 + endings % 6, endings < 3 ? 3 : 0, endings == 4, line));
    }
    Bytes box;
    box.rect(0, 0, 1440, 720);
    objects.push_back(Object(3, 1, 0, 2, 3, 0, box));
    objects.push_back(Object(4, 2, 0, 3, 0, 0, box));
    objects.push_back(Object(5, 3, 0, 4, 0, 0, box));
    Bytes arc;
    arc.rect(0, 0, 1000, 500).w(300).w(400).w(900).w(100);
    objects.push_back(Object(6, 0, 0, 5, 0, 0, arc));
    objects.push_back(Object(7, 4, 0, 6, 0, 0, arc));
    objects.push_back(Object(8, 5, 0, 1, 5, 0, PointsBody({{0, 0}, {900, 0}, {900, 900}, {0, 900}})));
    objects.push_back(Object(9, 2, 0, 2, 5, 0, PointsBody({{10, 10}, {500, 900}, {900, 900}})));
    objects.push_back(Object(10, 2, 0, 3, 0, 0, PointsBody({{0, 0}, {100, 400}, {400, 400}, {500, 0}})));
    objects.push_back(Object(11, 2, 0, 4, 0, 0, PointsBody({{1, 1}, {2, 3}, {3, 6}, {4, 10}, {5, 15}})));
    objects.push_back(Object(12, 6, 0, 0, 0, 0, PointsBody({{-100, 0}, {0, -50}, {100, 0}})));
    objects.push_back(Object(21, 0, 0, 0, 0, 0, BitmapBody(33, 10, 6, 1, 1)));
    objects.push_back(Object(21, 0, 0, 0, 0, 0, BitmapBody(8, 2, 2, 4, 1)));
    objects.push_back(Object(23, 0, 0, 0, 0, 0, MetafileBody()));

    // A linked symbol holding a Line, a Text and a symbol that holds a Rectangle.
    Bytes innerBox;
    innerBox.rect(10, 10, 200, 200);
    Bytes inner = SymbolGeometryBytes(300, 300, 700, 700, 0, "", "", 0, true);
    // The children's bytes follow the symbol's own geometry directly, as part of its body.
    inner.append(List({Object(3, 7, 0, 1, 0, 0, innerBox)}, nullptr, false));
    Bytes childLine;
    childLine.w(0).w(0).w(400).w(400);
    Bytes outer = SymbolGeometryBytes(6000, 6000, 7000, 7000, 1, "/home/user/Parts.qlb", "3", 2, true);
    outer.append(
        List({Object(1, 0, 5, 6, 0, 0, childLine), Object(2, 0, 0, 0, 0, 0, TextBody(0, 500, 900, 800, "Hi")),
              Object(22, 0, 0, 0, 0, 0, inner)},
             nullptr, false));
    objects.push_back(Object(22, 0, 0, 0, 0, 0, outer));
    objects.push_back(
        Object(22, 0, 0, 0, 0, 1, SymbolGeometryBytes(8000, 0, 8100, 100, 0, "", "7", 0, false)));

    // Counted before the vector is moved into List, which leaves it empty.
    f.objectCount = objects.size();
    f.bytes.append(List(std::move(objects), &f, true));
    return f;
}

} // namespace quillet::testing
