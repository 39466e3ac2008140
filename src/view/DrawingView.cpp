/*
 * Shows a drawing through an image that holds the view's pixels. Invalidation gathers a pending
 * region in the surface; paintPending renders that region into the image, and paintEvent copies
 * the image to the widget. updateNow runs the first half at once and leaves the copy to Qt.
 * Feedback contexts and ruler marks draw straight into the same image, so the pixels beneath an
 * inversion have to be current before it is drawn. The environment is shared between views, and
 * its focusedView decides whether a repaint includes the ruler marks.
 */
#include "view/DrawingView.h"

#include "model/DrawingDocument.h"
#include "platform/BandedPaint.h"
#include "render/RealiserStyleValues.h"
#include "view/PaintSequence.h"
#include "view/Rulers.h"
#include "view/TextEditing.h"
#include "view/ViewEnvironment.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cassert>
#include <cstdlib>
#include <optional>

namespace quillet::view {

using model::Word;

namespace {

QRect ToQRect(const platform::Rect& r) {
    // QRect takes a width and height, and the right and bottom edges here are exclusive: {10, 20,
    // 40, 60} becomes 30 by 40 at (10, 20).
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

} // namespace

ViewDc::ViewDc(DrawingView& view)
    : RasterDc(view.m_surface.image(),
               {view.m_environment.screenPixelsPerInchX, view.m_environment.screenPixelsPerInchY}),
      m_view(view) {}

// The repaint of the widget is only scheduled here: it copies the surface after this context has
// finished drawing into it.
ViewDc::~ViewDc() {
    m_view.update();
}

DrawingView::DrawingView(ViewHost& host, ViewEnvironment& environment, model::DrawingDocument* document,
                         ViewTools tools, QWidget* parent)
    : QWidget(parent), m_host(host), m_environment(environment), m_tools(tools), m_document(document),
      m_surface(QSize()) {
    // Qt does not clear the background under this attribute, so paintEvent has to fill what the
    // scroll bars leave uncovered, including the corner between them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt delivers mouse moves only while a button is down.
    setMouseTracking(true);
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        auto* bar = new QScrollBar(axis == Axis::Horizontal ? Qt::Horizontal : Qt::Vertical, this);
        bar->setRange(0, kThumbRange);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // The position changes only when the thumb is released, and only through the view.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setContextMenuPolicy(Qt::NoContextMenu);
        bar->installEventFilter(this);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, axis](int action) { onBarAction(axis, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, axis] { onThumbReleased(axis); });
        m_bars[index(axis)] = bar;
    }
    layoutBars();
}

// An in-place text box in the view goes with it, without storing anything.
DrawingView::~DrawingView() {
    m_tools.textEdit.abandonIn(*this);
    // Another view may have taken the focus already, and its entry must stay.
    if (m_environment.focusedView == this) {
        m_environment.focusedView = nullptr;
    }
}

void DrawingView::setDocument(model::DrawingDocument* document) {
    m_document = document;
}

model::DrawingDocument& DrawingView::document() {
    assert(m_document != nullptr);
    if (!m_document) {
        std::abort(); // a model operation on a view that shows nothing is a fault of the caller
    }
    return *m_document;
}

void DrawingView::documentChanged() {
    m_host.documentChanged();
}

render::ViewMapping DrawingView::mapping() const {
    const int ppiX = m_environment.screenPixelsPerInchX;
    const int ppiY = m_environment.screenPixelsPerInchY;
    if (m_document) {
        return render::ViewMapping::of(*m_document, ppiX, ppiY);
    }
    // With no document the mapping keeps its default values apart from the screen resolution, so
    // callers can still ask for one on an empty view.
    render::ViewMapping m;
    m.screenPixelsPerInchX = ppiX;
    m.screenPixelsPerInchY = ppiY;
    return m;
}

ViewGeometry DrawingView::viewGeometry() const {
    const QSize client = clientSize();
    return {
        mapping(), {client.width(), client.height()}, m_environment.PageWidth(), m_environment.PageHeight()};
}

int DrawingView::pageExtent(Axis axis) const {
    return axis == Axis::Horizontal ? m_environment.PageWidth() : m_environment.PageHeight();
}

// ---- invalidation and painting ----

void DrawingView::invalidateRect(const QRect& device) {
    if (m_surface.invalidate(device)) {
        update();
    }
}

void DrawingView::invalidateRect(const platform::Rect& device) {
    // An empty or inverted rectangle is dropped before it reaches the surface.
    if (device.right > device.left && device.bottom > device.top) {
        invalidateRect(ToQRect(device));
    }
}

bool DrawingView::covers(const platform::Rect& device) const {
    return device.right > device.left && device.bottom > device.top && m_surface.covers(ToQRect(device));
}

// Shifts the pixels already in the image instead of rendering them again. The moved part only
// needs copying to the widget. When the scroll leaves something pending where nothing was before,
// a paint event is also requested so that it gets rendered.
void DrawingView::scrollWindow(int dx, int dy, const platform::Rect& rect) {
    const bool wasPending = m_surface.hasPending();
    const QRegion moved = m_surface.scroll(ToQRect(rect), dx, dy);
    update(moved.boundingRect());
    if (!wasPending && m_surface.hasPending()) {
        update();
    }
}

void DrawingView::invalidateAll() {
    invalidateRect(m_surface.rect());
}

void DrawingView::invalidateHandle(model::Point point) {
    InvalidateHandle(mapping(), *this, point);
}

void DrawingView::invalidateHandles(const model::Rect& rect) {
    InvalidateHandles(mapping(), *this, rect);
}

void DrawingView::invalidateArea(model::Point a, model::Point b) {
    InvalidateArea(mapping(), *this, a, b);
}

void DrawingView::invalidateObject(const model::DrawObject& object) {
    InvalidateObject(mapping(), *this, object);
}

void DrawingView::invalidateObjectHandles(const model::DrawObject& object) {
    InvalidateObjectHandles(mapping(), *this, object);
}

// Brings the image up to date before returning, which is what code about to invert pixels relies
// on. The widget itself catches up at its next paint event.
void DrawingView::updateNow() {
    const QRegion painted = paintPending();
    if (!painted.isEmpty()) {
        update(painted.boundingRect());
    }
}

// Renders the pending region into the image and returns it, so the caller knows which widget
// pixels are out of date. It returns an empty region when there was nothing to do.
QRegion DrawingView::paintPending() {
    if (!m_surface.hasPending()) {
        return {};
    }
    const QRegion region = m_surface.takePending();
    QImage& image = m_surface.image();
    const platform::Rect whole{0, 0, image.width(), image.height()};
    const render::RealiserStyleValues values(m_environment.realiser);
    std::optional<render::RenderContext> context;
    if (m_document) {
        context.emplace(*m_document, mapping(), values);
        context->editedText = m_tools.textEdit.editedObject();
    }
    const ViewGeometry geometry = viewGeometry();
    const bool marks = m_document && m_document->rulerMarkShowCount > 0 && isFocusedView();
    // A region of several rectangles is painted in one piece: Qt scales pictures within such a
    // clip otherwise than within one rectangle, and a band of it may be one.
    const int bands = region.rectCount() > 1 ? 1 : 0;
    platform::PaintInBands(
        image, {m_environment.screenPixelsPerInchX, m_environment.screenPixelsPerInchY}, region,
        [&](platform::RasterDc& dc, const platform::Rect& update) {
            // White comes first because the image still holds the old pixels; with no document,
            // white is all that is painted.
            dc.patBlt(whole, platform::BlitOp::Whiteness);
            if (context) {
                PaintView(*context, geometry, dc, update, marks);
            }
        },
        bands);
    return region;
}

void DrawingView::paintEvent(QPaintEvent* event) {
    // This must precede the copy, so that the event shows fresh pixels.
    const QRegion painted = paintPending();
    QPainter painter(this);
    const QImage& image = m_surface.image();
    for (const QRect& r : event->region() & QRegion(image.rect())) {
        painter.drawImage(r.topLeft(), image, r);
    }
    if (m_barShown[index(Axis::Horizontal)] && m_barShown[index(Axis::Vertical)]) {
        // The image is smaller than the widget by the thickness of the bars. For an 800 by 600
        // widget with an image of 785 by 585, the corner is 15 by 15 at (785, 585).
        const QRect corner(image.width(), image.height(), width() - image.width(), height() - image.height());
        painter.fillRect(corner, palette().window());
    }
    // The pending region can reach beyond what Qt asked to repaint, and those pixels are now newer
    // in the image than on the widget. The follow-up event normally finds nothing pending, so this
    // does not repeat itself.
    if (const QRegion rest = painted - event->region(); !rest.isEmpty()) {
        update(rest);
    }
}

void DrawingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBars();
    updateScrollBars();
}

// ---- ruler marks ----

bool DrawingView::isFocusedView() const {
    return m_environment.focusedView == this;
}

void DrawingView::showRulerMarks() {
    if (!m_document) {
        return;
    }
    // The pending paint has to run before the count changes. If it ran afterwards, it would
    // already draw the marks for the new count, and the inversion below would remove them again.
    if (!rulersPending()) {
        updateNow();
    }
    m_document->rulerMarkShowCount = Word(m_document->rulerMarkShowCount + 1);
    // Only the step from 0 to 1 draws; going from 1 to 2 leaves the marks as they are, so nested
    // calls do not invert them away.
    if (m_document->rulerMarkShowCount == 1) {
        drawRulerMarksNow();
    }
}

void DrawingView::hideRulerMarks() {
    if (!m_document) {
        return;
    }
    if (!rulersPending()) {
        updateNow();
    }
    m_document->rulerMarkShowCount = Word(m_document->rulerMarkShowCount - 1);
    // Inverting a second time at the same position erases the marks. The ruler mark position in
    // the document must therefore not change while they are shown.
    if (m_document->rulerMarkShowCount == 0) {
        drawRulerMarksNow();
    }
}

// The marks are inverted over the rulers' pixels, which must be up to date first, unless the pending
// paint redraws both rulers anyway (with the marks as they are by then): a window being opened
// need not paint everything before it has its final size.
bool DrawingView::rulersPending() const {
    if (!m_surface.hasPending()) {
        return false;
    }
    const render::ViewMapping m = mapping();
    const QRect image = m_surface.image().rect();
    const QRegion rulers = QRegion(QRect(0, 0, width(), m.rulerPixelsY()).intersected(image)) +
                           QRegion(QRect(0, 0, m.rulerPixelsX(), height()).intersected(image));
    // True only when no ruler pixel lies outside the pending region. If the top ruler is pending
    // but part of the left one is not, the result is false and the caller paints first.
    return (rulers - m_surface.pending()).isEmpty();
}

void DrawingView::drawRulerMarksNow() {
    if (m_surface.image().isNull()) {
        return;
    }
    const render::ViewMapping m = mapping();
    {
        platform::RasterDc dc(m_surface.image(), {m.screenPixelsPerInchX, m.screenPixelsPerInchY});
        DrawRulerMarks(m, dc, {m_document->rulerMarkX, m_document->rulerMarkY});
    }
    update(0, 0, width(), m.rulerPixelsY());
    update(0, 0, m.rulerPixelsX(), height());
}

} // namespace quillet::view
