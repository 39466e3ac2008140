#include "shell/CentreDialog.h"

#include <QScreen>
#include <QWidget>

namespace quillet::shell {

void CentreDialog(QWidget* dialog) {
    const QScreen* screen = dialog->screen();
    if (screen == nullptr)
        return;
    // The frame is known once the platform window exists; a dialog not yet shown has none.
    if (dialog->isWindow())
        dialog->winId();
    const QRect area = screen->geometry();
    const QSize size = dialog->frameGeometry().size();
    dialog->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

} // namespace quillet::shell
