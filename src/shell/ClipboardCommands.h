#pragma once
// Cut, Copy, Paste and Duplicate on a drawing view's objects through the desktop's clipboard,
// under the wait cursor.

namespace quillet::view {
class DrawingView;
}

namespace quillet::shell {

void CopyCommand(view::DrawingView& view);
void CutCommand(view::DrawingView& view);
void PasteCommand(view::DrawingView& view);
// Paste Special with the dialog's choice: kPasteNoLink, kPasteLinked or kPasteSeparate.
void PasteSpecialCommand(view::DrawingView& view, int method);
void DuplicateCommand(view::DrawingView& view);
// Whether Paste would find a format it takes on the clipboard.
bool ClipboardHasPasteable();

} // namespace quillet::shell
