#pragma once
// The Text tool: a press and drag spans the box of a new text object with an inverting band; the
// release makes an empty Text object in the document's current font over the box and opens the
// in-place edit box on it (through ToolView::beginTextEdit). A box without width or height makes
// nothing. The new object is not selected and no undo record is made: the press discarded the
// previous one.

#include "model/Geometry.h"
#include "tools/Tool.h"

namespace quillet::tools {

class TextTool final : public Tool {
public:
    enum class State { Idle, Dragging };

    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    void leftUp(ToolView& view, const ToolPoints& p) override;

    State state() const { return m_state; }

private:
    void drawBand(ToolView& view) const;

    State m_state = State::Idle;
    model::Point m_anchor;
    model::Point m_last;
};

} // namespace quillet::tools
