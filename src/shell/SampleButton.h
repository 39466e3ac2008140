#pragma once
// An owner-drawn button of a style dialog: its face is a picture drawn through a raster Dc on
// pixels of the button's size (white first), by a drawing function the dialog gives it, at the
// screen's resolution. A click does nothing unless the dialog connects it.

#include "platform/Dc.h"

#include <QAbstractButton>
#include <QImage>

#include <functional>

namespace quillet::shell {

class SampleButton final : public QAbstractButton {
public:
    using Draw = std::function<void(platform::Dc& dc, platform::Size item)>;

    SampleButton(QSize size, Draw draw, int pixelsPerInch, QWidget* parent);
    // The face as it is painted now.
    QImage picture() const;
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_size;
    Draw m_draw;
    int m_pixelsPerInch;
};

} // namespace quillet::shell
