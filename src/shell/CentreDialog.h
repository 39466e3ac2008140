#pragma once
// Every dialog and message box of the program opens centred on the frame.

class QWidget;

namespace quillet::shell {

// Moves the window so that its frame is centred on the program's frame: the outermost window
// that owns it, through its owner and the owner's owners (a message box of a file dialog is
// centred on the frame too, not on the dialog). Each offset is the integer half of the difference
// between the two frames' sizes; the size is not changed. A window owned by none is centred on its
// screen. A dialog that would then reach past its screen's available area is moved back inside it
// as far as it fits, so that a frame partly off the screen leaves no dialog out of reach.
//
// Call it once the dialog has its final size and before it is shown: a moved dialog keeps the
// position when it is shown. The platform window is created for it, so that the frame is measured
// where the platform knows it before the window is mapped (a window manager that reports its
// decorations only later leaves the dialog off by half of them). Does nothing for a window that
// has no screen.
void CentreDialog(QWidget* dialog);

} // namespace quillet::shell
