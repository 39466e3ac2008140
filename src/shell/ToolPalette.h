#pragma once
// The tool palette along the left edge of a document window: the fourteen tool icons one per
// 32-pixel row, the active tool inverted, a vertical scroll bar that moves by whole rows, and a
// press-and-drag selection across the rows. Each window has its own palette and active tool.
//
// Its pixels live in a surface (an image the size of the client area) that stands for the
// screen, as the drawing view's do; paintEvent copies it. The client area is one icon wide and
// lies inside a one-pixel border on the left, top and bottom; the scroll bar runs down the right.

#include "tools/PaletteModel.h"
#include "tools/ToolChoice.h"
#include "tools/ToolId.h"

#include <QImage>
#include <QWidget>

class QScrollBar;

namespace quillet::shell {

class ToolPalette final : public QWidget, public tools::ToolChoice {
    Q_OBJECT
public:
    explicit ToolPalette(QWidget* parent = nullptr);

    tools::ToolId activeTool() const override { return m_model.activeTool(); }
    // Makes the tool the active one, bringing it into view; nothing happens when it already is.
    void selectTool(tools::ToolId tool) override;
    int scrollPosition() const { return m_model.scrollPosition(); }
    QScrollBar* scrollBar() const { return m_bar; }
    // The client area's pixels as the screen shows them.
    const QImage& surface() const { return m_surface; }
    // Where the client area lies in the widget.
    static constexpr int kBorder = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyChange(const tools::PaletteModel::Change& change);
    void onBarAction(int action);
    void syncBar();
    // Draws every visible icon into the surface, the active one inverted.
    void repaintSurface();
    int clientY(const QMouseEvent& event) const;

    tools::PaletteModel m_model;
    QScrollBar* m_bar = nullptr;
    QImage m_surface;
};

} // namespace quillet::shell
