/*
 * Shows the tool palette and turns mouse and scroll bar input into calls on m_model, which decides
 * the active tool and the first visible row. The change each call yields goes through applyChange,
 * which redraws the surface, sets the bar and schedules a paint. Painting itself only copies the
 * surface. The bar is never the authority on the position: syncBar overwrites it from the model.
 */
#include "shell/ToolPalette.h"

#include "shell/ToolIcons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace quillet::shell {

namespace {

using tools::PaletteScroll;

// Right and bottom are exclusive: left 0, top 32, right 32, bottom 64 becomes a 32 by 32 rectangle
// at (0, 32).
QRect ToQRect(const platform::Rect& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

tools::PaletteModel::Change Scrolled(int rows) {
    tools::PaletteModel::Change change;
    change.scrolledRows = rows;
    return change;
}

} // namespace

ToolPalette::ToolPalette(QWidget* parent) : QWidget(parent) {
    setObjectName("2");
    // Qt no longer clears the background, so paintEvent must cover every pixel itself; its black
    // fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The palette shows the hand over its icons; its scroll bar the ordinary arrow, as any
    // window's bar does.
    setCursor(Qt::PointingHandCursor);
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setCursor(Qt::ArrowCursor);
    m_bar->setSingleStep(1);
    connect(m_bar, &QScrollBar::actionTriggered, this, &ToolPalette::onBarAction);
    connect(m_bar, &QScrollBar::sliderReleased, this, [this] {
        // The final thumb position goes to the model, and syncBar follows because applyChange
        // returns without touching the bar when nothing changed.
        applyChange(Scrolled(m_model.scroll(PaletteScroll::ThumbPosition, m_bar->sliderPosition())));
        syncBar();
    });
    syncBar();
}

void ToolPalette::selectTool(tools::ToolId tool) {
    applyChange(m_model.select(tool));
}

void ToolPalette::applyChange(const tools::PaletteModel::Change& change) {
    if (!change.any()) {
        return;
    }
    repaintSurface();
    syncBar();
    update();
}

void ToolPalette::syncBar() {
    // With signals blocked, setting the bar from the model is not reported back as a user's
    // action. The range is set before the value because Qt clamps the value to it.
    const QSignalBlocker block(m_bar);
    m_bar->setRange(0, m_model.scrollMax());
    m_bar->setPageStep(std::max(1, m_model.rows()));
    m_bar->setValue(m_model.scrollPosition());
    m_bar->setSliderPosition(m_model.scrollPosition());
}

void ToolPalette::onBarAction(int action) {
    // Read before the slider is put back. If the value is 2 and the thumb is dragged to 5, thumb
    // is 5, the slider returns to 2 and the model receives ThumbTrack with 5.
    const int thumb = m_bar->sliderPosition();
    // Qt has moved the slider already; the palette decides where it goes.
    m_bar->setSliderPosition(m_bar->value());
    PaletteScroll code = PaletteScroll::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = PaletteScroll::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = PaletteScroll::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = PaletteScroll::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = PaletteScroll::PageDown;
        break;
    case QAbstractSlider::SliderMove:
        code = PaletteScroll::ThumbTrack;
        break;
    default:
        break;
    }
    applyChange(Scrolled(m_model.scroll(code, thumb)));
    // Needed even without a change: after this handler Qt takes the slider position as the new
    // value, so it must be the model's.
    syncBar();
}

void ToolPalette::repaintSurface() {
    m_surface.fill(Qt::white);
    QPainter p(&m_surface);
    const int first = m_model.scrollPosition();
    for (int t = first; t < tools::kToolCount; ++t) {
        // Rows count from the first visible tool: with first = 3, tool 5 is drawn two rows down.
        // Icons below the surface are clipped by the painter.
        p.drawImage(0, tools::kPaletteRowHeight * (t - first), ToolIcon(static_cast<tools::ToolId>(t)));
    }
    // This mode flips the pixels already there and ignores the black of the fill, so it must
    // follow the icons.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(ToQRect(m_model.cell(m_model.activeTool())), Qt::black);
}

void ToolPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int clientWidth = std::max(0, width() - kBorder - barWidth);
    const int clientHeight = std::max(0, height() - 2 * kBorder);
    m_bar->setGeometry(width() - barWidth, 0, barWidth, height());
    // At least one pixel each way, since an empty QImage is null and cannot be painted on. The
    // model is resized before the repaint, which reads its scroll position and active cell.
    m_surface = QImage(std::max(1, clientWidth), std::max(1, clientHeight), QImage::Format_RGB32);
    m_model.resize(clientHeight);
    repaintSurface();
    syncBar();
}

void ToolPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black); // the border
    p.drawImage(kBorder, kBorder, m_surface);
}

int ToolPalette::clientY(const QMouseEvent& event) const {
    // Not clamped: during a drag outside the widget the result can be negative or lie below the
    // last row.
    return event.position().toPoint().y() - kBorder;
}

// The press grabs the mouse implicitly, so moves and the release arrive here wherever the mouse
// goes until the button is let go.
void ToolPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    applyChange(m_model.press(clientY(*event)));
}

void ToolPalette::mouseMoveEvent(QMouseEvent* event) {
    if (m_model.tracking()) {
        applyChange(m_model.move(clientY(*event)));
    }
}

void ToolPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_model.release();
    }
}

} // namespace quillet::shell
