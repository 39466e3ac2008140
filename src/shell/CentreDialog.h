#pragma once
// Every dialog of the program opens centred on the screen.

class QWidget;

namespace quillet::shell {

// Moves the window so that its frame is centred on its screen, each offset the integer half of
// the difference between the screen's and the frame's size; the size is not changed. Call it
// once the dialog has its final size and before it is shown: a moved dialog keeps the position
// when it is shown. The platform window is created for it, so that the frame is measured where
// the platform knows it before the window is mapped (a window manager that reports its
// decorations only later leaves the dialog off by half of them). Does nothing for a window that
// has no screen.
void CentreDialog(QWidget* dialog);

} // namespace quillet::shell
