#pragma once
// The pictures of the program's windows: the frame's ("MainIcon": a quill writing on a sheet)
// a drawing window's ("DrawDoc": a sheet with a few shapes on it) and a library window's
// ("LibraryDoc": fanned sheets, the front one holding a symbol). Drawn by our own code at
// the sizes desktops ask for, once, on first use.

#include <QIcon>

class QPainter;

namespace quillet::shell {

const QIcon& MainIcon();
const QIcon& DrawingIcon();
const QIcon& LibraryIcon();

// The pictures themselves, on a 32 × 32 grid: scale the painter for any other size. They need no
// display and no fonts, so the desktop's icon files are drawn from them at build time.
inline constexpr int kIconDesignSize = 32;
void PaintMainPicture(QPainter& p);
void PaintDrawingPicture(QPainter& p);
void PaintLibraryPicture(QPainter& p);

} // namespace quillet::shell
