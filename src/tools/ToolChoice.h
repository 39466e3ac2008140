#pragma once
// What a view's tools need of the window's palette: which tool is active, and making another one
// active (the right button takes the window back to the Pointer, a finished text box to it too).

#include "tools/ToolId.h"

namespace quillet::tools {

class ToolChoice {
public:
    virtual ~ToolChoice() = default;
    virtual ToolId activeTool() const = 0;
    // Makes the tool the active one; nothing happens when it already is.
    virtual void selectTool(ToolId tool) = 0;
};

} // namespace quillet::tools
