// Metafile text on the raster Dc: bytes decoded by the font's character set or symbol face,
// double-byte characters kept whole, advances per character, and the device's default font.
#include "Surface.h"

#include "platform/FontRealiser.h"
#include "platform/MetafileBuilder.h"
#include "platform/MetafileDc.h"
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

// Builds the body of a create-font record: height, width, escapement, orientation and weight as
// five words, then eight single bytes of which the fourth is the character set, then the face
// name. The record format fixes this order, so a value moved here would be read as another field.
Params FontRecord(int height, int charSet, std::string_view face) {
    Params p;
    p.words({height, 0, 0, 0, 400}).b(0).b(0).b(0).b(charSet).b(0).b(0).b(0).b(0);
    // A string_view carries no terminator, so the zero that ends the face name in the record is
    // appended by hand.
    p.text(std::string(face) + '\0');
    return p;
}

// The metafile's text drawn with its font selected, at (4, 4) from the top.
QImage PlayText(int charSet, std::string_view face, std::string_view bytes, Params extra = {}) {
    QImage image = greySurface(160, 40);
    RasterDc dc(image);
    // Transparent, so that the glyphs alone change the grey surface; DrawnDirectly paints no box
    // behind its text either, and the two pictures are compared pixel by pixel.
    dc.setBackgroundMode(BackgroundMode::Transparent);
    Params out;
    // The record holds the length, the string, then y before x. The length counts bytes, so a
    // double-byte character adds two to it.
    out.w(static_cast<int>(bytes.size())).text(bytes).words({4, 4});
    MetafileBuilder mf(1);
    mf.add(kCreateFontIndirect, FontRecord(-20, charSet, face)).add(kSelectObject, P({0}));
    // A filled extra is the whole body of an ExtTextOut record and takes the place of the TextOut;
    // the bytes argument then goes unused.
    if (extra.bytes.empty()) {
        mf.add(kTextOut, out);
    } else {
        mf.add(kExtTextOut, extra);
    }
    EXPECT_TRUE(PlayMetafile(mf.bytes(), dc).ok());
    return image;
}

// The expected characters drawn straight with the font Qt is given for the face.
QImage DrawnDirectly(std::string_view face, const QString& text, int x = 4) {
    QImage image = greySurface(160, 40);
    Font font;
    font.faceName = std::string(face);
    // The size is given here and not in font.height. It is the same -20 that PlayText writes into
    // its font record, a negative height meaning the em and not the cell.
    const RealisedFont& realised = realiseFont(font, -20, 0);
    QPainter p(&image);
    p.setFont(realised.font);
    p.setPen(Qt::black);
    // drawText places the baseline, while the metafile's point is the top of the text: 4 plus the
    // ascent brings the two to the same rows.
    p.drawText(QPoint(x, 4 + realised.ascent), text);
    return image;
}

Font helvFont(int height) {
    Font font;
    font.faceName = "Helv";
    font.height = height;
    return font;
}

// Counts the pixels that differ from the bare surface, partly covered glyph edges included.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += rgb(image, x, y) != kGrey ? 1 : 0;
        }
    }
    return n;
}

TEST(MetafileText, BytesAreTheCharactersOfTheFontsCharacterSetOrSymbolFace) {
    struct Case {
        const char* name;
        int charSet;
        const char* face;
        std::string bytes;
        QString expected;
    };
    // The double-byte cases show why bytes can't be decoded one at a time: 本 is 96 7B in
    // Shift-JIS, and 7B alone would be an opening brace. A byte with no known character becomes
    // U+FFFD while the space beside it stays a space, and a lead byte with nothing after it
    // becomes a single U+FFFD.
    const Case cases[] = {
        {"Windows-1252", 0, "Arial", "caf\xE9 \x80", QStringLiteral(u"café €")},
        {"Greek", 161, "Arial", "\xE1\xE2\xE3\xD9", QStringLiteral(u"αβγΩ")},
        {"Cyrillic", 204, "Arial", "\xCF\xF0\xE8\xE2\xE5\xF2", QStringLiteral(u"Привет")},
        {"East European", 238, "Arial", "\xB9\xE8\x9E", QStringLiteral(u"ąčž")},
        {"Shift-JIS", 128, "MS Mincho", "\x93\xFA\x96\x7B\x8C\xEA", QStringLiteral(u"日本語")},
        {"GB2312", 134, "SimSun", "\xD6\xD0\xCE\xC4", QStringLiteral(u"中文")},
        {"Big5", 136, "MingLiU", "\xA4\xA4\xA4\xE5", QStringLiteral(u"中文")},
        {"Hangul", 129, "Gulim", "\xC7\xD1\xB1\xDB", QStringLiteral(u"한글")},
        {"Symbol", 2, "Symbol", "abgp\xB3\xA5\xE5", QStringLiteral(u"αβγπ≥∞∑")},
        {"Symbol face in the ANSI set", 0, "Symbol", "D\xAE", QStringLiteral(u"Δ→")},
        {"a face without a public mapping", 2, "Wingdings", "J J", QStringLiteral(u"\uFFFD \uFFFD")},
        {"a lead byte cut off at the end", 128, "MS Mincho", "A\x93", QStringLiteral(u"A\uFFFD")},
    };
    for (const Case& c : cases) {
        const QImage played = PlayText(c.charSet, c.face, c.bytes);
        const QImage expected = DrawnDirectly(c.face, c.expected);
        // Two blank pictures would be equal, so the expected one must show some ink before the
        // comparison means anything.
        EXPECT_GT(Ink(expected), 20) << c.name;
        EXPECT_EQ(played, expected) << c.name << picture(played) << picture(expected);
    }
}

TEST(MetafileText, AdvancesMoveADoubleByteCharacterByTheSumOfItsBytes) {
    // 日 then 本 30 pixels further: the advances are 25 + 5 for the two bytes of the first.
    Params ext;
    // y, x, a length of 4 bytes and no options, so no rectangle follows; then the string and one
    // advance for each byte, not for each character. The last pair, 30 + 0, comes after the final
    // character and moves nothing visible.
    ext.words({4, 4, 4, 0}).text("\x93\xFA\x96\x7B").words({25, 5, 30, 0});
    const QImage played = PlayText(128, "MS Mincho", "", ext);
    QImage expected = DrawnDirectly("MS Mincho", QStringLiteral(u"日"));
    // 34 is the start at 4 plus the 30 pixels of the first character's two advances.
    const QImage second = DrawnDirectly("MS Mincho", QStringLiteral(u"本"), 34);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // DrawnDirectly places one string at one point, so the second character's changed
            // pixels are laid over the first picture to make the expected pair.
            if (rgb(second, x, y) != kGrey) {
                expected.setPixel(x, y, second.pixel(x, y));
            }
        }
    }
    EXPECT_EQ(played, expected) << picture(played) << picture(expected);
}

TEST(MetafileText, CharacterExtraAndJustificationAreInLogicalUnits) {
    constexpr std::uint16_t kSetTextCharExtra = 0x0108;
    constexpr std::uint16_t kSetTextJustification = 0x020A;
    // Twice as large on the device: 5 logical units of character extra are 10 pixels, and the
    // 10 units of justification on the one space 20 pixels.
    const auto bytes = MetafileBuilder(1)
                           .add(kSetMapMode, P({8}))
                           .add(kSetWindowExt, P({100, 100}))
                           .add(kSetViewportExt, P({200, 200}))
                           .add(kCreateFontIndirect, FontRecord(-10, 0, "Helv"))
                           .add(kSelectObject, P({0}))
                           .add(kSetBkMode, P({1}))
                           .add(kSetTextCharExtra, P({5}))
                           .add(kTextOut, Params().w(2).text("ab").words({2, 2}))
                           .add(kSetTextCharExtra, P({0}))
                           .add(kSetTextJustification, P({1, 10}))
                           .add(kTextOut, Params().w(3).text("a b").words({12, 2}))
                           .bytes();
    QImage played = greySurface(160, 40);
    {
        RasterDc dc(played);
        ASSERT_TRUE(PlayMetafile(bytes, dc).ok());
    }
    QImage expected = greySurface(160, 40);
    int a = 0;
    {
        RasterDc dc(expected);
        // The record's height of -10 doubled by the mapping; this Dc works in plain pixels, so its
        // text points are doubled too, (2, 2) to (4, 4) and (2, 12) to (4, 24).
        dc.selectFont(helvFont(-20));
        dc.setBackgroundMode(BackgroundMode::Transparent);
        a = dc.textExtent("a").width;
        dc.textOut({4, 4}, "ab");
        // The Dc takes the extra space before the number of breaks, the record the number first:
        // {1, 10} there is (20, 1) here.
        dc.setTextJustification(20, 1);
        dc.textOut({4, 24}, "a b");
    }
    // The justified line is drawn as the Dc justifies 20 pixels.
    EXPECT_EQ(played.copy(0, 24, 160, 16), expected.copy(0, 24, 160, 16))
        << picture(played) << picture(expected);
    // The character extra moves "b" 10 pixels on, give or take the pixel that measuring "a" in
    // logical units rounds away.
    const auto leftmostInk = [](const QImage& image, int from) {
        // Looks through the rows above 24 alone, so the justified line below can't be taken for
        // the first line's ink; -1 means there was none.
        for (int x = from; x < image.width(); ++x) {
            for (int y = 0; y < 24; ++y) {
                if (rgb(image, x, y) != kGrey) {
                    return x;
                }
            }
        }
        return -1;
    };
    // Both searches start past the advance of "a", so the first ink they meet is that of "b". The
    // expected line has no character extra, which makes the difference the extra itself; if
    // nothing is found in the played picture the shift falls below 9 and the test fails.
    const int shift = leftmostInk(played, 4 + a) - leftmostInk(expected, 4 + a);
    EXPECT_GE(shift, 9) << picture(played);
    EXPECT_LE(shift, 11) << picture(played);
}

TEST(MetafileText, TheRecorderMeasuresTextInItsCharacterSetAsTheRasterDcDoes) {
    Font kanji;
    kanji.faceName = "MS Mincho";
    kanji.height = -20;
    kanji.charSet = 128;
    // Nothing is drawn on this surface; the raster Dc needs one just to measure with.
    QImage image = greySurface(8, 8);
    RasterDc raster(image);
    raster.selectFont(kanji);
    MetafileDc recorder;
    recorder.selectFont(kanji);
    const std::string_view text = "\x93\xFA\x96\x7B";
    EXPECT_EQ(recorder.textExtent(text), raster.textExtent(text));
}

TEST(MetafileText, TextBeforeAnyFontIsInTheDevicesDefaultFontAtItsOwnSize) {
    // Five times larger than the logical units: a font the Dc held before would grow with it.
    QImage image = greySurface(200, 120);
    RasterDc dc(image);
    Font held;
    held.faceName = "Helv";
    held.height = 14;
    dc.selectFont(held);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const auto bytes = MetafileBuilder()
                           .add(kSetMapMode, P({8}))
                           .add(kSetWindowExt, P({20, 20}))
                           .add(kSetViewportExt, P({100, 100}))
                           .add(kTextOut, Params().w(2).text("Hi").words({2, 2}))
                           .bytes();
    ASSERT_TRUE(PlayMetafile(bytes, dc).ok());
    const testing::Extent painted = paintedExtent(image);
    EXPECT_EQ(painted.left >= 10 && painted.top >= 10, true) << picture(image);
    // The held 14-unit font would grow to about 70 pixels under the fivefold mapping, far over
    // this limit; the lower limit below catches text that is missing or shrunk.
    EXPECT_LE(painted.bottom - painted.top, 16) << picture(image);
    EXPECT_GT(painted.bottom - painted.top, 6) << picture(image);
}

} // namespace
} // namespace quillet::platform
