#pragma once
// What a double click with the Pointer does in a drawing or library window: on a Text it opens it
// for editing, the caret where it was clicked; on a shape or a line, the style dialog that suits
// it.

#include "tools/PointerTool.h"

namespace quillet::shell {

class DocumentWindow;

// The window must outlive the actions.
tools::PointerTool::DoubleClickActions DocumentPointerActions(DocumentWindow& window);

} // namespace quillet::shell
