#include "output/PngEncoding.h"

#include <QBuffer>

#include <array>
#include <cstdint>
#include <optional>

namespace quillet::output {

namespace {

// Quality 80 is zlib's fastest level in Qt's PNG writer.
constexpr int kFastest = 80;

// The picture as indexes into a table of its colours; none when it has more than 256.
std::optional<QImage> Indexed(const QImage& rgb) {
    constexpr std::size_t kSlots = 1024; // open addressing, at most a quarter full
    std::array<QRgb, kSlots> colours{};
    std::array<int, kSlots> indexes;
    indexes.fill(-1);
    QList<QRgb> table;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    if (indexed.isNull()) {
        return std::nullopt;
    }
    const auto indexOf = [&](QRgb c) -> int {
        std::size_t slot = (static_cast<std::size_t>(c) * 2654435761u >> 8) % kSlots;
        while (indexes[slot] >= 0) {
            if (colours[slot] == c) {
                return indexes[slot];
            }
            slot = (slot + 1) % kSlots;
        }
        if (table.size() == 256) {
            return -1;
        }
        colours[slot] = c;
        indexes[slot] = static_cast<int>(table.size());
        table.push_back(c);
        return indexes[slot];
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* to = indexed.scanLine(y);
        QRgb last = from[0] ^ 1u; // no pixel's colour: the first one is looked up
        int lastIndex = 0;
        for (int x = 0; x < rgb.width(); ++x) {
            if (from[x] != last) {
                last = from[x];
                lastIndex = indexOf(last | 0xFF000000u);
                if (lastIndex < 0) {
                    return std::nullopt;
                }
            }
            to[x] = static_cast<std::uint8_t>(lastIndex);
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

} // namespace

QByteArray EncodePng(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const std::optional<QImage> indexed = Indexed(rgb);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!(indexed ? *indexed : rgb).save(&buffer, "PNG", kFastest)) {
        return {};
    }
    return png;
}

} // namespace quillet::output
