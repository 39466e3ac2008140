#pragma once
// A small RGB32 surface for pixel probes, and a picture of it for failure messages.

#include <QImage>

#include <cstdint>
#include <string>

namespace quillet::testing {

inline constexpr std::uint32_t kGrey = 0x808080;

inline QImage greySurface(int width = 64, int height = 64) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kGrey);
    return image;
}

inline std::uint32_t rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

// One character per pixel: '.' grey, '#' black, 'o' white, 'r' red, '?' anything else.
inline std::string picture(const QImage& image) {
    std::string out = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t p = rgb(image, x, y);
            out += p == kGrey ? '.' : p == 0 ? '#' : p == 0xFFFFFF ? 'o' : p == 0xFF0000 ? 'r' : '?';
        }
        out += '\n';
    }
    return out;
}

// The smallest rectangle holding every pixel that is not grey; (0, 0, 0, 0) when there is none.
struct Extent {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    friend bool operator==(const Extent&, const Extent&) = default;
};

inline Extent paintedExtent(const QImage& image) {
    Extent e{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (rgb(image, x, y) != kGrey) {
                e = {std::min(e.left, x), std::min(e.top, y), std::max(e.right, x + 1),
                     std::max(e.bottom, y + 1)};
            }
        }
    }
    return e.right == 0 ? Extent{} : e;
}

} // namespace quillet::testing
