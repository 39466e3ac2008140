#pragma once
// A picture ready for a Dc to draw: a thin owner of a Qt image, so that Dc.h itself needs no Qt
// header. Copies share the pixels (Qt's implicit sharing); a null image draws nothing.

#include <QImage>

#include <utility>

namespace quillet::platform {

class Image {
public:
    Image() = default;
    explicit Image(QImage image) : m_image(std::move(image)) {}

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage& qimage() const { return m_image; }

private:
    QImage m_image;
};

} // namespace quillet::platform
