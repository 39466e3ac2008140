#include "platform/FontRealiser.h"

#include "model/Windows1252.h"
#include "platform/SymbolEncoding.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>

namespace quillet::platform {

namespace {

// The default cell height when a font asks for none: the size of the usual system font.
constexpr int kDefaultCellHeight = 16;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

QFont::StyleHint styleHint(std::uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::TypeWriter;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

int metricsHeight(const QFont& font) {
    const QFontMetrics m(font);
    return m.ascent() + m.descent();
}

// The largest pixel size whose ascent + descent fits in cell; starts from the face's ratio.
int pixelSizeForCell(QFont font, int cell) {
    font.setPixelSize(std::max(1, cell));
    const int reference = std::max(1, metricsHeight(font));
    int size = std::max(1, static_cast<int>(static_cast<long long>(cell) * cell / reference));
    const auto heightAt = [&font](int px) {
        font.setPixelSize(px);
        return metricsHeight(font);
    };
    while (size > 1 && heightAt(size) > cell) {
        --size;
    }
    while (size < kMaxFontPixels && heightAt(size + 1) <= cell) {
        ++size;
    }
    return size;
}

using Key = std::tuple<std::string, int, int, int, bool, bool, bool, std::uint8_t>;

// The fonts one thread realised.
struct ThreadFonts {
    std::map<Key, RealisedFont> cache;
    // The font asked for last, as text layout asks for the same one for every prefix it measures.
    const RealisedFont* last = nullptr;
    Key lastKey;
};

ThreadFonts& threadFonts() {
    thread_local ThreadFonts fonts;
    return fonts;
}

// The font asked for, but for its size.
QFont describedFont(const Font& font) {
    QFont qfont(substituteFace(font.faceName));
    qfont.setStyleHint(styleHint(font.pitchAndFamily), QFont::NoAntialias);
    qfont.setStyleStrategy(QFont::NoAntialias);
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setFixedPitch((font.pitchAndFamily & 0x03) == 1);
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeout);
    return qfont;
}

// The pixel size and stretch (0: none) a font is drawn at.
struct FontSizes {
    int pixelSize = 1;
    int stretch = 0;
};

// The sizes of the font of key, described by qfont: found by measuring it at several sizes, once
// for the run, so that a thread realising a font another one already realised loads one size.
FontSizes measuredSizes(const Key& key, QFont qfont) {
    static std::mutex lock;
    static std::map<Key, FontSizes> measured;
    const std::lock_guard guard(lock);
    if (const auto found = measured.find(key); found != measured.end()) {
        return found->second;
    }
    if (measured.size() >= 4096) { // bounded, as the fonts themselves
        measured.clear();
    }
    const int deviceHeight = std::get<1>(key);
    const int deviceWidth = std::get<2>(key);
    FontSizes sizes;
    const int cell = deviceHeight == 0 ? kDefaultCellHeight : deviceHeight;
    sizes.pixelSize = cell > 0 ? pixelSizeForCell(qfont, cell) : std::max(1, -cell);
    if (deviceWidth > 0) {
        qfont.setPixelSize(sizes.pixelSize);
        const int natural = std::max(1, QFontMetrics(qfont).averageCharWidth());
        sizes.stretch = std::clamp(deviceWidth * 100 / natural, 1, 4000);
    }
    measured.emplace(key, sizes);
    return sizes;
}

} // namespace

RealisedFont::RealisedFont(const QFont& qfont) : font(qfont), metrics(qfont) {
    static std::atomic<std::uint64_t> nextId = 0;
    id = ++nextId;
    ascent = metrics.ascent();
    descent = metrics.descent();
    internalLeading = std::max(0, ascent + descent - qfont.pixelSize());
    averageCharWidth = metrics.averageCharWidth();
    maxCharWidth = metrics.maxWidth();
}

int RealisedFont::advance(std::string_view text) const {
    // Wide enough for any text of any font; the result is kept within the int range.
    long long width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!m_byteKnown[byte]) {
            m_byteAdvance[byte] = metrics.horizontalAdvance(
                QString::fromStdU16String(model::Windows1252ToUtf16(std::string_view(&c, 1))));
            m_byteKnown[byte] = true;
        }
        width += m_byteAdvance[byte];
    }
    return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

QString substituteFace(std::string_view faceName) {
    if (equalsIgnoringCase(faceName, "Helv")) {
        return QStringLiteral("Liberation Sans");
    }
    if (equalsIgnoringCase(faceName, "Tms Rmn")) {
        return QStringLiteral("Liberation Serif");
    }
    if (equalsIgnoringCase(faceName, "Courier")) {
        return QStringLiteral("Liberation Mono");
    }
    if (symbolFaceOf(faceName, 0) != SymbolFace::None) {
        // Symbol text is drawn as the Unicode characters it stands for (FontText.h): a face with
        // Greek, the mathematical operators and arrows draws them.
        return QStringLiteral("DejaVu Sans");
    }
    return QString::fromLatin1(faceName.data(), static_cast<qsizetype>(faceName.size()));
}

const RealisedFont& realiseFont(const Font& font, int deviceHeight, int deviceWidth) {
    ThreadFonts& fonts = threadFonts();
    auto& cache = fonts.cache;
    const RealisedFont*& last = fonts.last;
    Key& lastKey = fonts.lastKey;
    deviceHeight = std::clamp(deviceHeight, -kMaxFontPixels, kMaxFontPixels);
    deviceWidth = std::clamp(deviceWidth, 0, kMaxFontPixels);
    if (last && std::get<1>(lastKey) == deviceHeight && std::get<2>(lastKey) == deviceWidth &&
        std::get<3>(lastKey) == font.weight && std::get<4>(lastKey) == font.italic &&
        std::get<5>(lastKey) == font.underline && std::get<6>(lastKey) == font.strikeout &&
        std::get<7>(lastKey) == font.pitchAndFamily && std::get<0>(lastKey) == font.faceName) {
        return *last;
    }
    Key key{font.faceName, deviceHeight,   deviceWidth,    font.weight,
            font.italic,   font.underline, font.strikeout, font.pitchAndFamily};
    if (const auto found = cache.find(key); found != cache.end()) {
        last = &found->second;
        lastKey = std::move(key);
        return found->second;
    }
    if (cache.size() >= 4096) { // bounded: a hostile metafile may create fonts without end
        cache.clear();
        last = nullptr;
    }

    QFont qfont = describedFont(font);
    const FontSizes sizes = measuredSizes(key, qfont);
    qfont.setPixelSize(sizes.pixelSize);
    if (sizes.stretch > 0) {
        qfont.setStretch(sizes.stretch);
    }

    RealisedFont realised(qfont);
    last = &cache.emplace(key, std::move(realised)).first->second;
    lastKey = std::move(key);
    return *last;
}

void releaseThreadFonts() {
    ThreadFonts& fonts = threadFonts();
    fonts.last = nullptr;
    fonts.cache.clear();
}

} // namespace quillet::platform
