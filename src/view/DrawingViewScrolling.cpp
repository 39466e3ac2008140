// The drawing view's scrolling: the scroll bars' layout, ranges and messages, the wheel, and the
// origin moving with the pixels.

#include "view/DrawingView.h"

#include "view/TextEditing.h"

#include "model/DrawingDocument.h"
#include "view/ViewEnvironment.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cstdlib>

namespace quillet::view {

using model::Word;

namespace {

constexpr int kWheelNotch = 120; // angle delta of one wheel step

} // namespace

// ---- layout and scroll bars ----

void DrawingView::layoutBars() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool horizontal = m_barShown[index(Axis::Horizontal)];
    const bool vertical = m_barShown[index(Axis::Vertical)];
    const int clientWidth = std::max(0, width() - (vertical ? extent : 0));
    const int clientHeight = std::max(0, height() - (horizontal ? extent : 0));
    QScrollBar* h = scrollBar(Axis::Horizontal);
    QScrollBar* v = scrollBar(Axis::Vertical);
    h->setGeometry(0, clientHeight, clientWidth, extent);
    h->setVisible(horizontal);
    v->setGeometry(clientWidth, 0, extent, clientHeight);
    v->setVisible(vertical);
    if (m_surface.size() != QSize(clientWidth, clientHeight)) {
        m_surface.resize({clientWidth, clientHeight});
        update();
    }
}

void DrawingView::updateScrollBars() {
    if (!m_document) {
        return;
    }
    model::DrawingDocument& d = *m_document;
    const int pageWidth = m_environment.PageWidth();
    const int pageHeight = m_environment.PageHeight();
    // Removing or restoring a bar resizes the client area, which computes everything again; the
    // two bars settle within two rounds.
    for (int round = 0; round < 4; ++round) {
        const QSize client = clientSize();
        const model::Point corner = mapping().DeviceToLogical(client.width(), client.height());
        d.visibleWidth = Word(corner.x - d.originX);
        d.visibleHeight = Word(corner.y - d.originY);

        QScrollBar* h = scrollBar(Axis::Horizontal);
        const bool horizontal = HasScrollBar(d.visibleWidth, pageWidth);
        if (!horizontal) {
            h->setRange(0, 0);
        } else {
            h->setRange(0, kThumbRange);
            h->setValue(Thumb(d.originX, pageWidth - d.visibleWidth));
        }
        // The vertical thumb is set before the range, so a bar that comes back from being removed
        // keeps the position its empty range allowed.
        QScrollBar* v = scrollBar(Axis::Vertical);
        const bool vertical = HasScrollBar(d.visibleHeight, pageHeight);
        if (!vertical) {
            v->setRange(0, 0);
        } else {
            v->setValue(Thumb(d.originY, pageHeight - d.visibleHeight));
            v->setRange(0, kThumbRange);
        }

        if (horizontal == m_barShown[index(Axis::Horizontal)] &&
            vertical == m_barShown[index(Axis::Vertical)]) {
            break;
        }
        m_barShown = {horizontal, vertical};
        layoutBars();
    }
}

// ---- scrolling ----

void DrawingView::scrollCommand(Axis axis, ScrollCode code, int position) {
    m_tools.textEdit.end();
    if (!m_document) {
        return;
    }
    const model::DrawingDocument& d = *m_document;
    const int extent = axis == Axis::Horizontal ? d.visibleWidth : d.visibleHeight;
    const int span = pageExtent(axis) - extent;
    const std::optional<int> delta = ScrollDelta(code, extent, span, position, scrollBar(axis)->value());
    if (delta) {
        scrollViewBy(axis, *delta);
    }
}

bool DrawingView::scrollViewBy(Axis axis, int delta) {
    if (!m_document) {
        return false;
    }
    hideRulerMarks();
    model::DrawingDocument& d = *m_document;
    const bool horizontal = axis == Axis::Horizontal;
    std::int16_t& origin = horizontal ? d.originX : d.originY;
    const int visible = horizontal ? d.visibleWidth : d.visibleHeight;
    const int page = pageExtent(axis);
    const int old = origin;
    origin = ClampedOrigin(old, delta, page, visible);
    const bool moved = origin != old;
    if (moved) {
        scrollBar(axis)->setValue(Thumb(origin, page - visible));
        const int ppi = horizontal ? m_environment.screenPixelsPerInchX : m_environment.screenPixelsPerInchY;
        // The difference of the two quotients: exactly how far every mapped point moved.
        const int pixels = render::ScaleToDevice(origin, ppi) - render::ScaleToDevice(old, ppi);
        if (horizontal) {
            scrollViewPixels(pixels, 0);
        } else {
            scrollViewPixels(0, pixels);
        }
    }
    showRulerMarks();
    return moved;
}

void DrawingView::scrollViewPixels(int dx, int dy) {
    if (!m_document) {
        return;
    }
    const render::DevicePoint ruler = mapping().LogicalToDevice(m_document->originX, m_document->originY);
    const QSize client = clientSize();
    // Only the drawing area's pixels move. The rulers are drawn from the origin with the quotients
    // taken separately, so ticks and numbers moved along with the drawing would not always be
    // where a repaint puts them; they are repainted instead (below).
    const platform::Rect area{ruler.x + 1, ruler.y + 1, client.width(), client.height()};
    if (dx != 0) {
        platform::Rect r = area;
        if (dx > 0) {
            r.left += dx;
            r.right += dx;
        }
        if (r.right < r.left) {
            invalidateAll();
        } else {
            scrollWindow(-dx, 0, r);
        }
    }
    if (dy != 0) {
        platform::Rect r = area;
        if (dy > 0) {
            r.top += dy;
            r.bottom += dy;
        }
        if (r.bottom < r.top) {
            invalidateAll();
        } else {
            scrollWindow(0, -dy, r);
        }
    }
    if (dx == 0 && dy == 0) {
        return;
    }
    updateNow();
    if (m_document->rulerShown != 0) {
        // Each strip on its own: a repaint's filter is its bounding rectangle, and the two together
        // would span the whole view.
        invalidateRect(platform::Rect{0, 0, client.width(), area.top});
        updateNow();
        invalidateRect(platform::Rect{0, 0, area.left, client.height()});
        updateNow();
    }
}

void DrawingView::refitViewToPage() {
    updateScrollBars();
    if (!m_document) {
        return;
    }
    model::DrawingDocument& d = *m_document;
    auto refit = [](std::int16_t& origin, int visible, int page) {
        origin = visible < page ? Word(std::min<int>(origin, page - visible)) : std::int16_t{0};
    };
    const int pageWidth = m_environment.PageWidth();
    const int pageHeight = m_environment.PageHeight();
    refit(d.originX, d.visibleWidth, pageWidth);
    refit(d.originY, d.visibleHeight, pageHeight);
    scrollBar(Axis::Horizontal)->setValue(Thumb(d.originX, pageWidth - d.visibleWidth));
    scrollBar(Axis::Vertical)->setValue(Thumb(d.originY, pageHeight - d.visibleHeight));
    invalidateAll();
}

void DrawingView::onBarAction(Axis axis, int action) {
    QScrollBar* bar = scrollBar(axis);
    // Qt has already moved the slider for the action; the thumb stays where the view last put it
    // until the command moves the origin.
    bar->setSliderPosition(bar->value());
    ScrollCode code = ScrollCode::EndScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = ScrollCode::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = ScrollCode::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = ScrollCode::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = ScrollCode::PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = ScrollCode::Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = ScrollCode::Bottom;
        break;
    case QAbstractSlider::SliderMove:
        code = ScrollCode::ThumbTrack;
        break;
    default:
        return;
    }
    scrollCommand(axis, code);
}

void DrawingView::onThumbReleased(Axis axis) {
    QScrollBar* bar = scrollBar(axis);
    scrollCommand(axis, ScrollCode::ThumbPosition, bar->sliderPosition());
    // A thumb released where the origin could not follow goes back to the origin's position.
    bar->setSliderPosition(bar->value());
}

// ---- wheel ----

// The wheel is not one of the scroll bar's own messages: each notch scrolls by the desktop's
// number of lines through the same line commands as the scroll bar's arrows; Shift (or a
// sideways wheel) scrolls horizontally.
void DrawingView::wheel(const QWheelEvent& event) {
    const QPoint angle = event.angleDelta();
    Axis axis = Axis::Vertical;
    int amount = angle.y();
    if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        axis = Axis::Horizontal;
        amount = angle.y() != 0 ? angle.y() : angle.x();
    } else if (angle.y() == 0) {
        axis = Axis::Horizontal;
        amount = angle.x();
    }
    int& remainder = m_wheelRemainder[index(axis)];
    remainder += amount;
    const int lines = std::max(1, QApplication::wheelScrollLines());
    while (std::abs(remainder) >= kWheelNotch) {
        const bool up = remainder > 0;
        remainder += up ? -kWheelNotch : kWheelNotch;
        for (int i = 0; i < lines; ++i) {
            scrollCommand(axis, up ? ScrollCode::LineUp : ScrollCode::LineDown);
        }
    }
}

void DrawingView::wheelEvent(QWheelEvent* event) {
    wheel(*event);
    event->accept();
}

bool DrawingView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && (watched == m_bars[0] || watched == m_bars[1])) {
        wheel(static_cast<QWheelEvent&>(*event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet::view
