// PNG bytes of page pictures: read back, every pixel is the picture's, with a palette for a
// picture of few colours and without one beyond 256.
#include "output/PngEncoding.h"

#include <gtest/gtest.h>

namespace quillet::output {
namespace {

QImage Picture(int colours) {
    QImage image(70, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int k = (x / 3 + y * 7) % colours;
            image.setPixel(x, y, qRgb(k % 256, k / 256 * 90, 7));
        }
    }
    return image;
}

TEST(PngEncoding, ThePictureReadsBackPixelForPixel) {
    struct Case {
        const char* name;
        int colours;
        bool palette;
    } cases[] = {{"one colour", 1, true}, {"256 colours", 256, true}, {"257 colours", 257, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Picture(c.colours);
        const QByteArray png = EncodePng(picture);
        ASSERT_FALSE(png.isEmpty());
        const QImage read = QImage::fromData(png, "PNG");
        ASSERT_EQ(read.size(), picture.size());
        EXPECT_EQ(read.colorCount() > 0, c.palette); // an indexed picture
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
    }
    EXPECT_TRUE(EncodePng(QImage()).isEmpty());
}

} // namespace
} // namespace quillet::output
