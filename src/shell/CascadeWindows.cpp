/*
 * Gathers the windows that take part into one list, back to front, brings them to their normal
 * state, then walks the list once with a growing offset. Raising each window as it is placed makes
 * the stacking agree with the offsets.
 */
#include "shell/CascadeWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <vector>

namespace quillet::shell {

namespace {

// The height of a restored window's title bar: everything above its contents.
int TitleBarHeight(const QMdiSubWindow& window) {
    if (const int top = window.contentsMargins().top(); top > 0) {
        return top;
    }
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
}

} // namespace

void CascadeWindows(QMdiArea& area) {
    QMdiSubWindow* active = area.activeSubWindow();
    auto takes = [](const QMdiSubWindow* w) { return w && !w->isHidden() && !w->isMinimized(); };
    // Back to front as they are stacked now, the active window last whatever its place.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::StackingOrder)) {
        if (w != active && takes(w)) {
            windows.push_back(w);
        }
    }
    if (takes(active)) {
        windows.push_back(active);
    }
    if (windows.empty()) {
        return;
    }
    // This comes before the measuring and placing below, so that both deal with windows in their
    // normal state.
    for (QMdiSubWindow* w : windows) {
        if (w->isMaximized() || w->isShaded()) {
            w->showNormal();
        }
    }
    const int step = TitleBarHeight(*windows.front());
    const int last = static_cast<int>(windows.size()) - 1;
    // With 3 windows and a step of 20 the last offset is 40, so a viewport of 800 by 600 leaves
    // each window 760 by 560.
    const QSize room = area.viewport()->size() - QSize(last * step, last * step);
    int offset = 0;
    for (QMdiSubWindow* w : windows) {
        // The minimum is applied last so that it wins when many windows leave little room, or even
        // a negative one.
        const QSize size = w->sizeHint().boundedTo(room).expandedTo(w->minimumSizeHint());
        w->setGeometry(offset, offset, size.width(), size.height());
        w->raise();
        offset += step;
    }
}

} // namespace quillet::shell
