#pragma once
// The pictures of the program's windows: the frame's ("MainIcon": a quill writing on a sheet)
// a drawing window's ("DrawDoc": a sheet with a few shapes on it) and a library window's
// ("LibraryDoc": fanned sheets, the front one holding a symbol). Drawn by our own code at
// the sizes desktops ask for, once, on first use.

#include <QIcon>

namespace quillet::shell {

const QIcon& MainIcon();
const QIcon& DrawingIcon();
const QIcon& LibraryIcon();

} // namespace quillet::shell
