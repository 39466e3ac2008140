#include "shell/CentreDialog.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quillet::shell {

namespace {

// The outermost window above the dialog's owner, or null when nothing owns it.
const QWidget* Frame(const QWidget* dialog) {
    const QWidget* frame = nullptr;
    for (const QWidget* w = dialog->parentWidget(); w; w = w->window()->parentWidget()) {
        frame = w->window();
    }
    return frame;
}

// The offset that keeps [start, start + length) within [low, high) as far as it fits; the start
// edge wins when it cannot.
int KeptWithin(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

void CentreDialog(QWidget* dialog) {
    const QScreen* screen = dialog->screen();
    if (screen == nullptr)
        return;
    // The frame is known once the platform window exists; a dialog not yet shown has none.
    if (dialog->isWindow())
        dialog->winId();
    const QWidget* frame = Frame(dialog);
    const QRect around = frame ? frame->frameGeometry() : screen->geometry();
    const QSize size = dialog->frameGeometry().size();
    int x = around.x() + (around.width() - size.width()) / 2;
    int y = around.y() + (around.height() - size.height()) / 2;
    if (frame) {
        const QScreen* frameScreen = frame->screen() ? frame->screen() : screen;
        const QRect room = frameScreen->availableGeometry();
        x = KeptWithin(x, size.width(), room.left(), room.left() + room.width());
        y = KeptWithin(y, size.height(), room.top(), room.top() + room.height());
    }
    dialog->move(x, y);
}

} // namespace quillet::shell
