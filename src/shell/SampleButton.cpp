/*
 * Renders the face afresh at each paint: the caller's drawing function runs on a white image of
 * the widget's size, which is then copied to the screen.
 */
#include "shell/SampleButton.h"

#include "platform/RasterDc.h"

#include <QPainter>

namespace quillet::shell {

SampleButton::SampleButton(QSize size, Draw draw, int pixelsPerInch, QWidget* parent)
    : QAbstractButton(parent), m_size(size), m_draw(std::move(draw)), m_pixelsPerInch(pixelsPerInch) {
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
}

QImage SampleButton::picture() const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the Dc's life before the image is returned.
        platform::RasterDc dc(image, {m_pixelsPerInch, m_pixelsPerInch});
        m_draw(dc, {image.width(), image.height()});
    }
    return image;
}

void SampleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

} // namespace quillet::shell
