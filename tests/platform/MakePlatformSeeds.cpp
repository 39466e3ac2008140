// Writes the seed corpus of the metafile fuzz targets (playing into a recording and into a raster
// device context): metafiles built from the format that use every family of records the player
// knows, a mapping scaled past the device range and a page-wide pen. Usage: make_platform_seeds
// DIR (creates DIR/metafile).
#include "platform/MetafileBuilder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace quillet::testing;

namespace {

// Binary mode keeps a byte 0x0A from being widened to a line ending on Windows. An existing file
// is replaced, so a second run leaves the same corpus.
void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Puts a packed bitmap behind the fixed parameters of its record. The head is taken by value, so
// the caller's own Params stays as it was.
Params With(Params p, const Params& tail) {
    p.bytes.insert(p.bytes.end(), tail.bytes.begin(), tail.bytes.end());
    return p;
}

} // namespace

// Returns 2 on a wrong argument count, before anything is written. The directory must exist before
// the first Save, since an ofstream does not create one.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_platform_seeds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "metafile";
    std::filesystem::create_directories(dir);

    // Parameters stand in the reverse order of the drawing call, so a rectangle is bottom, right,
    // top, left and an extent is height before width. The window of 2000 by 1000 on a viewport of
    // 200 by 100 divides by ten, so the rectangle from (100, 200) to (300, 400) lands on (10, 20)
    // to (30, 40). Created objects take the lowest free slot: the pen gets 0 and the brush 1,
    // which the select records rely on. Restoring with -1 returns to the latest save and so undoes
    // both clip changes.
    Save(dir / "shapes.wmf", MetafileBuilder(3)
                                 .add(kSetMapMode, P({8}))
                                 .add(kSetWindowOrg, P({0, 0}))
                                 .add(kSetWindowExt, P({1000, 2000}))
                                 .add(kSetViewportExt, P({100, 200}))
                                 .add(kSetBkMode, P({1}))
                                 .add(kSetRop2, P({13}))
                                 .add(kSetPolyFillMode, P({2}))
                                 .add(kCreatePenIndirect, Params().w(2).w(5).w(0).d(ColorRef(255, 0, 0)))
                                 .add(kCreateBrushIndirect, Params().w(2).d(ColorRef(0, 0, 255)).w(5))
                                 .add(kSelectObject, P({0}))
                                 .add(kSelectObject, P({1}))
                                 .add(kRectangle, P({400, 300, 200, 100}))
                                 .add(kRoundRect, P({20, 20, 400, 300, 200, 100}))
                                 .add(kEllipse, P({400, 300, 200, 100}))
                                 .add(kArc, P({0, 0, 10, 10, 400, 300, 200, 100}))
                                 .add(kPie, P({0, 0, 10, 10, 400, 300, 200, 100}))
                                 .add(kChord, P({0, 0, 10, 10, 400, 300, 200, 100}))
                                 .add(kMoveTo, P({5, 5}))
                                 .add(kLineTo, P({50, 60}))
                                 .add(kPolygon, P({3, 0, 0, 100, 0, 50, 80}))
                                 .add(kPolyline, P({3, 0, 0, 100, 0, 50, 80}))
                                 .add(kPolyPolygon, P({2, 3, 3, 0, 0, 9, 0, 9, 9, 20, 20, 29, 20, 29, 29}))
                                 .add(kSaveDc)
                                 .add(kIntersectClipRect, P({300, 300, 0, 0}))
                                 .add(kExcludeClipRect, P({20, 20, 10, 10}))
                                 .add(kPatBlt, Params().d(kPatInvert).words({20, 20, 0, 0}))
                                 .add(kRestoreDc, P({-1}))
                                 .add(kDeleteObject, P({0}))
                                 .bytes());

    Params font;
    // Height, width, two angles and weight come as words, then eight single bytes, the fourth of
    // them the character set, then the face name. The scaled metafile below uses this font again.
    font.words({-16, 0, 0, 0, 700}).b(1).b(1).b(0).b(0).b(0).b(0).b(1).b(0x22).text("Helv");
    // A plain text record ends with y and x, while the extended one starts with them. Its options
    // value 6 joins opaque (2) and clipped (4), which is why a rectangle follows, in left, top,
    // right, bottom order. The three 8s are the advances, one for each character of "abc".
    Save(dir / "text.wmf",
         MetafileBuilder(1)
             .add(kCreateFontIndirect, font)
             .add(kSelectObject, P({0}))
             .add(kSetTextColor, Params().d(ColorRef(0, 128, 0)))
             .add(kSetBkColor, Params().d(ColorRef(255, 255, 0)))
             .add(kSetTextAlign, P({24}))
             .add(kTextOut, Params().w(5).text("Hello").words({20, 10}))
             .add(kExtTextOut, Params().words({40, 10, 3, 6, 0, 30, 60, 50}).text("abc").words({8, 8, 8}))
             .bytes());

    // The second record mirrors its target through the height of -40. The last one has no bitmap,
    // and the format then puts an extra unused word before the height, so it carries seven words
    // where the record above has six: it covers 10 by 20 units at (3, 4).
    Save(dir / "bitmaps.wmf",
         MetafileBuilder()
             .add(kStretchDib,
                  With(Params().d(kSrcCopy).w(0).words({4, 4, 0, 0, 40, 40, 0, 0}), TrueColourDib(4, 4)))
             .add(kDibStretchBlt,
                  With(Params().d(kSrcCopy).words({4, 4, 0, 0, -40, 40, 0, 0}), TrueColourDib(4, -4)))
             .add(kDibBitBlt, With(Params().d(kSrcCopy).words({0, 0, 4, 4, 50, 50}), TrueColourDib(4, 4)))
             .add(kDibBitBlt, Params().d(kPatInvert).words({0, 0, 0, 20, 10, 4, 3}))
             .bytes());

    // A viewport scaled up until device coordinates saturate, then text with its own advances
    // and a dashed rounded rectangle; and a chain of lines with a pen wider than any surface.
    Save(dir / "scaled.wmf", MetafileBuilder(2)
                                 .add(kSetMapMode, P({8}))
                                 .add(kSetWindowExt, P({1, 1}))
                                 .add(kSetViewportExt, P({1, 32767}))
                                 .add(kScaleViewportExt, P({1, 1, 1, 32767}))
                                 .add(kScaleViewportExt, P({1, 1, 1, 32767}))
                                 .add(kCreateFontIndirect, font)
                                 .add(kSelectObject, P({0}))
                                 .add(kExtTextOut, Params().words({4, 0, 3, 0}).text("WWW").words({1, 1, 1}))
                                 .add(kCreatePenIndirect, Params().w(1).w(1).w(0).d(ColorRef(0, 0, 0)))
                                 .add(kSelectObject, P({1}))
                                 .add(kRoundRect, P({20, 20, 30, 0, 20, 0}))
                                 .bytes());
    // The pen is 30000 units wide while the lines stay inside 400 by 400, so the stroke of a
    // single line reaches far beyond the picture.
    MetafileBuilder wide(1);
    wide.add(kCreatePenIndirect, Params().w(0).w(30000).w(0).d(ColorRef(0, 0, 255)))
        .add(kSelectObject, P({0}))
        .add(kMoveTo, P({0, 0}));
    for (int i = 0; i < 200; ++i) {
        // 61 and 97 share no factor with 400, so the 200 end points all differ and zigzag over the
        // area. For i = 7 the record holds y = 27 and x = 279.
        wide.add(kLineTo, P({(i * 61) % 400, (i * 97) % 400}));
    }
    Save(dir / "wide-lines.wmf", wide.bytes());

    Params placeable;
    // These fields make a 22-byte header: the key, a handle, the bounding box, the units per inch,
    // a reserved value and a checksum word. A complete metafile with its own header follows it
    // directly.
    placeable.d(0x9AC6CDD7u).w(0).words({0, 0, 1000, 1000}).w(1440).d(0).w(0);
    const auto inner = MetafileBuilder().add(kRectangle, P({400, 300, 200, 100})).bytes();
    placeable.bytes.insert(placeable.bytes.end(), inner.begin(), inner.end());
    Save(dir / "placeable.wmf", placeable.bytes);

    // Regions, palettes, pattern brushes, ternary operations, pen ends and joins, character sets.
    Params region;
    // The size 46 counts the whole object: 22 bytes up to the end of the bounding box and two
    // scans of 12 bytes. A scan is its count of x values, top, bottom, left, right and the count
    // again. Change a scan and the 46 must change with it. The shape is a step: x 0 to 20 in rows
    // 0 to 10, then x 20 to 40 in rows 10 to 40.
    region.w(0).w(6).d(0).w(46).w(2).w(1).words({0, 0, 40, 40});
    region.words({2, 0, 10, 0, 20, 2, 2, 10, 40, 20, 40, 2});
    // The brush is created first and takes slot 0, so the region is slot 1 in the records that
    // follow.
    Save(dir / "regions.wmf", MetafileBuilder(3)
                                  .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 0, 0)).w(0))
                                  .add(0x06FF, region)
                                  .add(0x012C, P({1}))
                                  .add(0x0220, P({3, 4}))
                                  .add(kIntersectClipRect, P({30, 30, 0, 0}))
                                  .add(kPatBlt, Params().d(0x00F00021).words({40, 40, 0, 0}))
                                  .add(0x0228, P({1, 0}))
                                  .add(0x0429, P({1, 0, 2, 2}))
                                  .add(0x012A, P({1}))
                                  .add(0x012C, P({2}))
                                  .bytes());
    Params palette;
    // Entries are red, green, blue and a flag byte in memory. Written low byte first, 0x000000FF
    // is red and 0x00FF0000 is blue.
    palette.w(0x0300).w(2).d(0x000000FF).d(0x00FF0000);
    Params indexed;
    // The word 1 after the operation says that the colour table holds palette indexes. The table
    // is 1, 0 and the pixels are 0, 1, so the first pixel takes palette entry 1, blue, and the
    // second entry 0, red.
    indexed.d(kSrcCopy).w(1).words({1, 2, 0, 0, 1, 2, 0, 0});
    indexed.d(40).d(2).d(1).w(1).w(8).d(0).d(0).d(0).d(0).d(2).d(0).w(1).w(0).b(0).b(1).w(0);
    Params pattern;
    pattern.w(3).w(0).d(40).d(2).d(2).w(1).w(1).d(0).d(0).d(0).d(0).d(0).d(0).d(0).d(0xFFFFFF);
    // One row per value, padded to 4 bytes: 0x40 gives the bits 0 1 and 0x80 gives 1 0, a 2 by 2
    // checkerboard of black and white.
    pattern.d(0x40).d(0x80);
    // The palette takes slot 0 and must be selected before the indexed bitmap is drawn, since the
    // bitmap's colours come from it. The pattern brush then takes slot 1.
    Save(dir / "palette.wmf", MetafileBuilder(2)
                                  .add(0x00F7, palette)
                                  .add(0x0234, P({0}))
                                  .add(0x0035)
                                  .add(kStretchDib, indexed)
                                  .add(0x0142, pattern)
                                  .add(kSelectObject, P({1}))
                                  .add(kPatBlt, Params().d(0x00B8074A).words({8, 8, 0, 0}))
                                  .add(0x041F, Params().d(ColorRef(255, 0, 0)).words({3, 3}))
                                  .bytes());
    Params kanji;
    // Same layout as the font above, with 128 in the character set byte. The closing zero is added
    // as a char because a "\0" inside the literal would end it when the std::string is built.
    kanji.words({-20, 0, 0, 0, 400})
        .b(0)
        .b(0)
        .b(0)
        .b(128)
        .b(0)
        .b(0)
        .b(0)
        .b(0)
        .text(std::string("MS Mincho") + '\0');
    Params symbol;
    symbol.words({-20, 0, 0, 0, 400})
        .b(0)
        .b(0)
        .b(0)
        .b(2)
        .b(0)
        .b(0)
        .b(0)
        .b(0)
        .text(std::string("Symbol") + '\0');
    // The first text is drawn before any font is selected. The five bytes under the first font are
    // two double-byte characters and a lead byte with nothing after it. Advances are counted per
    // byte, so a trail byte gets 0 and its lead byte the full 20.
    Save(dir / "charsets.wmf",
         MetafileBuilder(2)
             .add(kTextOut, Params().w(2).text("Hi").words({2, 2}))
             .add(kCreateFontIndirect, kanji)
             .add(kSelectObject, P({0}))
             .add(0x0108, P({3}))
             .add(kExtTextOut,
                  Params().words({4, 4, 5, 0}).text("\x93\xFA\x96\x7B\x93").words({20, 0, 20, 0, 9}))
             .add(kCreateFontIndirect, symbol)
             .add(kSelectObject, P({1}))
             .add(0x020A, P({1, 6}))
             .add(kTextOut, Params().w(5).text("a b\xE5\xF2").words({30, 2}))
             .bytes());
    // The high bits of the style word choose the line ends and joins, and a width of 12 makes them
    // visible. The open polyline has both ends and a corner; the closed polygon has corners only.
    Save(dir / "caps.wmf", MetafileBuilder(1)
                               .add(kCreatePenIndirect, Params().w(0x2100).w(12).w(0).d(ColorRef(0, 0, 0)))
                               .add(kSelectObject, P({0}))
                               .add(kPolyline, P({3, 10, 30, 30, 30, 12, 10}))
                               .add(kPolygon, P({3, 40, 40, 60, 40, 50, 60}))
                               .bytes());
    Params comment;
    // The count of 8 covers the two 4-byte values after it and must follow any change to them.
    comment.w(15).w(8).d(0x43464D57).d(1);
    Save(dir / "escape.wmf", MetafileBuilder().add(0x0626, comment).bytes());
    return 0;
}
