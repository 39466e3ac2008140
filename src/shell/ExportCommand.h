#pragma once
// File > Export on a drawing window: the "Export" dialog, then the writer of the format chosen,
// under the wait cursor. A failed export says why in a message box and leaves no file behind:
// neither a partial one nor the empty one the dialog made for a new name.

namespace quillet::view {
class DrawingView;
}

namespace quillet::shell {

class FrameWindow;

void ExportCommand(FrameWindow& frame, view::DrawingView& view);

} // namespace quillet::shell
