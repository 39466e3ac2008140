#pragma once
// Whether a tool holds the mouse capture for an operation. The capture lets only one tool operation
// run at a time in the whole program, so a run has one, in its view environment: every view hands
// it to its tools (ToolView::toolDrag), and while it is set the frame refuses the commands that
// would change a drawing, its selection or the windows.

namespace quillet::tools {

class ToolDrag {
public:
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    bool m_active = false;
};

} // namespace quillet::tools
