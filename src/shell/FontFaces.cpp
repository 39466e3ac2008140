#include "shell/FontFaces.h"

#include "model/StyleEntries.h"
#include "model/Windows1252.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <set>

namespace quillet::shell {

namespace {

constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;

// A family that more than one foundry makes is listed by the font database once per foundry, as
// "Family [Foundry]"; a drawing names the family alone.
QString WithoutFoundry(const QString& family) {
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    return open > 0 && family.endsWith(u']') ? family.left(open) : family;
}

// The family's name as stored bytes, or nothing when it cannot be stored.
std::optional<std::string> StoredName(const QString& family) {
    std::string bytes;
    for (const char32_t c : family.toStdU32String()) {
        const auto b = model::CodePointToWindows1252(c);
        if (!b || *b == 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(*b));
    }
    if (bytes.empty() || bytes.size() >= sizeof(model::FaceName)) {
        return std::nullopt;
    }
    return bytes;
}

// The cell heights of a bitmap family, one per distinct height, in the order of its sizes.
std::vector<RasterSize> RasterSizes(const QString& family) {
    std::vector<RasterSize> sizes;
    for (const int points : QFontDatabase::pointSizes(family)) {
        QFont font(family);
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        const RasterSize size{metrics.height(), std::max(0, metrics.height() - QFontInfo(font).pixelSize())};
        if (std::none_of(sizes.begin(), sizes.end(),
                         [&](const RasterSize& s) { return s.height == size.height; })) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

} // namespace

std::vector<int> FaceSizes(const FontFace& face, int pixelsPerInchY) {
    if (!face.raster) {
        return {6, 8, 10, 12, 14, 16, 18, 20, 24, 32, 40};
    }
    std::vector<int> points;
    const int ppi = std::max(1, pixelsPerInchY);
    for (const RasterSize& size : face.sizes) {
        points.push_back(((size.height - size.internalLeading) * 72 + ppi / 2) / ppi);
    }
    return points;
}

std::vector<FontFace> SystemFontFaces() {
    std::vector<FontFace> faces;
    std::set<std::string> seen;
    for (const QString& family : QFontDatabase::families()) {
        const std::optional<std::string> name = StoredName(WithoutFoundry(family));
        if (!name || !seen.insert(*name).second) {
            continue;
        }
        FontFace face;
        face.name = *name;
        face.raster = !QFontDatabase::isScalable(family);
        face.pitchAndFamily = QFontDatabase::isFixedPitch(family) ? kFixedPitch : kVariablePitch;
        face.charSet = 0; // the text of objects is Windows-1252
        if (face.raster) {
            face.sizes = RasterSizes(family);
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

} // namespace quillet::shell
