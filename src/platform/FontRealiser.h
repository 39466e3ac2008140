#pragma once
// Fonts as Qt draws them, made once per distinct font and device size and kept for the run.
//
// Faces: "Helv" becomes Liberation Sans, "Tms Rmn" Liberation Serif and "Courier" Liberation
// Mono (metric twins of the classic faces; matched without regard to case); the symbol faces
// ("Symbol", "Wingdings", ...) become DejaVu Sans, which has the characters their text is
// decoded to (and a replacement glyph); any other face is
// asked for by name with a style hint from its pitch-and-family byte, and Qt picks the closest.
// Size: a positive height is the cell height (ascent + descent): the pixel size chosen is the
// largest whose ascent + descent does not exceed it. A negative height is the character height,
// which is the em size, so it becomes the pixel size. Text is aliased (NoAntialias) and not
// kerned, so a string is as wide as the sum of its characters. The draft-quality flag is kept
// in the Font but does not change the result.
//
// Needs a QGuiApplication (the font database). Every thread has fonts of its own (Qt's fonts
// keep per-thread engines), so threads painting at the same time share nothing here.

#include "platform/DcTypes.h"

#include <QFont>

#include <QFontMetrics>
#include <QString>
#include <array>
#include <string_view>

#include <cstdint>
#include <string_view>

namespace quillet::platform {

struct RealisedFont {
    explicit RealisedFont(const QFont& qfont);

    QFont font;
    QFontMetrics metrics;
    std::uint64_t id = 0; // distinct for every font realised in the run
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int height() const { return ascent + descent; }
    // The width of a Windows-1252 string. The fonts are not kerned, so a string is as wide as the
    // sum of its characters; their widths are kept per byte, so measuring every prefix of a long
    // line (as text layout does) costs no shaping.
    int advance(std::string_view text) const;

private:
    mutable std::array<int, 256> m_byteAdvance{};
    mutable std::array<bool, 256> m_byteKnown{};
};

// Cell heights beyond this are drawn at this size; a hostile metafile cannot ask for glyphs
// larger than a screen.
inline constexpr int kMaxFontPixels = 2048;

// font with its height and width already in device pixels (sign kept, 0 = the face's default),
// realised for the calling thread. The reference stays valid until a later call on the same
// thread realises a font not yet seen, or the thread releases its fonts.
const RealisedFont& realiseFont(const Font& font, int deviceHeight, int deviceWidth);

// Lets go of the calling thread's fonts; a thread that painted calls it before it ends.
void releaseThreadFonts();

// The family Qt is asked for.
QString substituteFace(std::string_view faceName);

} // namespace quillet::platform
