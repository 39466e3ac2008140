#include "shell/DrawingToolView.h"

#include "shell/TextEditFrame.h"
#include "shell/ToolIcons.h"
#include "shell/ToolPalette.h"
#include "tools/Tool.h"
#include "view/DrawingView.h"
#include "view/ViewEnvironment.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace quillet::shell {

namespace {

// A context on the view's pixels that keeps the view's own context alive for as long as the tool
// holds it, so that what was drawn is shown when the tool lets it go.
class FeedbackDc final : public platform::Dc {
public:
    explicit FeedbackDc(view::DrawingView& view) : m_dc(view.viewDc()) {}

    void selectPen(const platform::Pen& pen) override { m_dc->selectPen(pen); }
    void selectBrush(const platform::Brush& brush) override { m_dc->selectBrush(brush); }
    void selectFont(const platform::Font& font) override { m_dc->selectFont(font); }
    platform::Pen pen() const override { return d().pen(); }
    platform::Brush brush() const override { return d().brush(); }
    platform::Font font() const override { return d().font(); }
    void setTextColour(platform::Rgb colour) override { m_dc->setTextColour(colour); }
    void setBackgroundColour(platform::Rgb colour) override { m_dc->setBackgroundColour(colour); }
    void setBackgroundMode(platform::BackgroundMode mode) override { m_dc->setBackgroundMode(mode); }
    void setRasterOp(platform::RasterOp op) override { m_dc->setRasterOp(op); }
    void setFillMode(platform::FillMode mode) override { m_dc->setFillMode(mode); }
    void setTextAlign(platform::TextAlign align) override { m_dc->setTextAlign(align); }
    void setTextJustification(int breakExtra, int breakCount) override {
        m_dc->setTextJustification(breakExtra, breakCount);
    }
    void setBrushOrigin(platform::Point device) override { m_dc->setBrushOrigin(device); }
    void setMapMode(platform::MapMode mode) override { m_dc->setMapMode(mode); }
    void setWindowOrigin(platform::Point origin) override { m_dc->setWindowOrigin(origin); }
    void setWindowExtent(platform::Size extent) override { m_dc->setWindowExtent(extent); }
    void setViewportOrigin(platform::Point origin) override { m_dc->setViewportOrigin(origin); }
    void setViewportExtent(platform::Size extent) override { m_dc->setViewportExtent(extent); }
    platform::MapMode mapMode() const override { return d().mapMode(); }
    platform::Point windowOrigin() const override { return d().windowOrigin(); }
    platform::Size windowExtent() const override { return d().windowExtent(); }
    platform::Point viewportOrigin() const override { return d().viewportOrigin(); }
    platform::Size viewportExtent() const override { return d().viewportExtent(); }
    platform::Point logicalToDevice(platform::Point logical) const override {
        return d().logicalToDevice(logical);
    }
    platform::Point deviceToLogical(platform::Point device) const override {
        return d().deviceToLogical(device);
    }
    platform::Size pixelsPerInch() const override { return d().pixelsPerInch(); }
    void intersectClipRect(const platform::Rect& rect) override { m_dc->intersectClipRect(rect); }
    void excludeClipRect(const platform::Rect& rect) override { m_dc->excludeClipRect(rect); }
    int saveState() override { return m_dc->saveState(); }
    bool restoreState(int level) override { return m_dc->restoreState(level); }
    void moveTo(platform::Point p) override { m_dc->moveTo(p); }
    void lineTo(platform::Point p) override { m_dc->lineTo(p); }
    platform::Point currentPosition() const override { return d().currentPosition(); }
    void polyline(std::span<const platform::Point> points) override { m_dc->polyline(points); }
    void rectangle(const platform::Rect& box) override { m_dc->rectangle(box); }
    void roundRect(const platform::Rect& box, platform::Size corner) override {
        m_dc->roundRect(box, corner);
    }
    void ellipse(const platform::Rect& box) override { m_dc->ellipse(box); }
    void arc(const platform::Rect& box, platform::Point start, platform::Point end) override {
        m_dc->arc(box, start, end);
    }
    void pie(const platform::Rect& box, platform::Point start, platform::Point end) override {
        m_dc->pie(box, start, end);
    }
    void chord(const platform::Rect& box, platform::Point start, platform::Point end) override {
        m_dc->chord(box, start, end);
    }
    void polygon(std::span<const platform::Point> points) override { m_dc->polygon(points); }
    void polyPolygon(std::span<const platform::Point> points, std::span<const int> counts) override {
        m_dc->polyPolygon(points, counts);
    }
    void textOut(platform::Point p, std::string_view text) override { m_dc->textOut(p, text); }
    void extTextOut(platform::Point p, platform::TextOptions options, const platform::Rect* rect,
                    std::string_view text, std::span<const int> advances) override {
        m_dc->extTextOut(p, options, rect, text, advances);
    }
    platform::Size textExtent(std::string_view text) override { return m_dc->textExtent(text); }
    platform::TextMetrics textMetrics() override { return m_dc->textMetrics(); }
    void fillRect(const platform::Rect& rect, const platform::Brush& brush) override {
        m_dc->fillRect(rect, brush);
    }
    void invertRect(const platform::Rect& rect) override { m_dc->invertRect(rect); }
    bool patBlt(const platform::Rect& rect, platform::BlitOp op) override { return m_dc->patBlt(rect, op); }
    bool stretchBlt(platform::Point destination, platform::Size destinationSize,
                    const platform::Image& source, platform::Point sourceOrigin, platform::Size sourceSize,
                    platform::BlitOp op) override {
        return m_dc->stretchBlt(destination, destinationSize, source, sourceOrigin, sourceSize, op);
    }

private:
    const platform::Dc& d() const { return *m_dc; }

    mutable view::ViewDc m_dc; // its accessors are not const
};

Qt::CursorShape Shape(tools::CursorKind cursor) {
    switch (cursor) {
    case tools::CursorKind::Arrow:
        return Qt::ArrowCursor;
    case tools::CursorKind::Cross:
        return Qt::CrossCursor;
    case tools::CursorKind::SizeNwse:
        return Qt::SizeFDiagCursor;
    case tools::CursorKind::SizeNesw:
        return Qt::SizeBDiagCursor;
    case tools::CursorKind::SizeNs:
        return Qt::SizeVerCursor;
    case tools::CursorKind::SizeWe:
        return Qt::SizeHorCursor;
    case tools::CursorKind::ArrowHandle:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

DrawingToolView::DrawingToolView(view::DrawingView& view, ToolPalette& palette,
                                 view::ViewEnvironment& environment, platform::Prompter& prompter)
    : m_view(view), m_palette(palette), m_environment(environment), m_prompter(prompter) {}

model::DrawingDocument& DrawingToolView::document() {
    return m_view.document();
}

void DrawingToolView::invalidateObjectArea(const model::DrawObject& object) {
    m_view.invalidateObject(object);
}

void DrawingToolView::invalidateSelectionHandles(const model::Rect& bounds) {
    m_view.invalidateHandles(bounds);
}

void DrawingToolView::documentChanged() {
    m_view.documentChanged();
}

void DrawingToolView::invalidateObjectHandles(const model::DrawObject& object) {
    m_view.invalidateObjectHandles(object);
}

void DrawingToolView::invalidateArea(model::Point a, model::Point b) {
    m_view.invalidateArea(a, b);
}

render::ViewMapping DrawingToolView::mapping() const {
    return m_view.mapping();
}

platform::Rect DrawingToolView::clientRect() const {
    const QSize size = m_view.clientSize();
    return {0, 0, size.width(), size.height()};
}

int DrawingToolView::pageWidth() const {
    return m_environment.PageWidth();
}

int DrawingToolView::pageHeight() const {
    return m_environment.PageHeight();
}

std::unique_ptr<platform::Dc> DrawingToolView::feedbackDc() {
    return std::make_unique<FeedbackDc>(m_view);
}

void DrawingToolView::updateNow() {
    m_view.updateNow();
}

bool DrawingToolView::scrollBy(tools::ScrollAxis axis, int delta) {
    return m_view.scrollViewBy(
        axis == tools::ScrollAxis::Horizontal ? view::Axis::Horizontal : view::Axis::Vertical, delta);
}

void DrawingToolView::postMouseMove() {
    QTimer::singleShot(0, &m_view, [view = QPointer<view::DrawingView>(&m_view)] {
        if (!view || !tools::ToolDragActive()) {
            return;
        }
        const QPointF global = QCursor::pos();
        const QPointF local = view->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton,
                         QGuiApplication::queryKeyboardModifiers());
        QCoreApplication::sendEvent(view, &move);
    });
}

void DrawingToolView::setCapture(bool captured) {
    if (captured) {
        m_view.grabMouse();
    } else {
        m_view.releaseMouse();
    }
}

void DrawingToolView::setCursor(tools::CursorKind cursor) {
    if (cursor == tools::CursorKind::ArrowHandle) {
        m_view.setCursor(ArrowHandleCursor());
    } else {
        m_view.setCursor(Shape(cursor));
    }
}

void DrawingToolView::hideRulerMarks() {
    m_view.hideRulerMarks();
}

void DrawingToolView::showRulerMarks() {
    m_view.showRulerMarks();
}

void DrawingToolView::selectTool(tools::ToolId tool) {
    m_palette.selectTool(tool);
}

tools::ToolId DrawingToolView::activeTool() const {
    return m_palette.activeTool();
}

bool DrawingToolView::undoTextEdit() {
    if (!IsTextEditActive()) {
        return false;
    }
    EditUndo();
    return true;
}

void DrawingToolView::endTextEdit() {
    EndTextEdit();
}

bool DrawingToolView::beginTextEdit(model::DrawObject& object, std::optional<render::DevicePoint> click) {
    return BeginTextEdit(m_view, object, click);
}

} // namespace quillet::shell
