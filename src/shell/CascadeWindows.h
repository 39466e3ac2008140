#pragma once
// The Window menu's Cascade: the MDI windows laid over one another from the back to the front.

class QMdiArea;

namespace quillet::shell {

// Restores maximized windows and lays every window that is not minimized over the ones behind it,
// each one title bar further down and to the right, with the active window last and in front: no
// window covers the title bar of one behind it. Each window takes its preferred size, made
// smaller where the cascade would otherwise run past the area's right or bottom edge (down to the
// window's smallest size; beyond that the area's scroll bars reach the rest).
void CascadeWindows(QMdiArea& area);

} // namespace quillet::shell
