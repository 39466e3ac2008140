#pragma once
// One instance of each tool for one window, made with it, and the hand-over of a routed mouse
// message to the active tool's handler.

#include "tools/MouseMessage.h"
#include "tools/PointerTool.h"
#include "tools/Tool.h"
#include "tools/ToolId.h"

#include <array>
#include <memory>

namespace quillet::tools {

class ToolView;

class ToolController {
public:
    // The Pointer tool acts on a double click on the single selected object through actions.
    explicit ToolController(PointerTool::DoubleClickActions pointerActions = {});
    ~ToolController();
    ToolController(const ToolController&) = delete;
    ToolController& operator=(const ToolController&) = delete;

    // The window's tool of that id; null only for an id outside the palette.
    Tool* tool(ToolId id) const;
    // Puts another tool in the place of one (tests put recording tools there).
    void setTool(ToolId id, std::unique_ptr<Tool> tool);

    // Hands one already routed message to the tool's handler.
    void dispatch(ToolId id, ToolView& view, MouseEvent kind, const ToolPoints& points) const;
    // Takes back whatever operation a tool of this window has under way (Tool::cancel).
    void cancel(ToolView& view) const;

private:
    std::array<std::unique_ptr<Tool>, kToolCount> m_tools;
};

} // namespace quillet::tools
