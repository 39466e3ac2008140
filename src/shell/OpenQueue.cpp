/*
 * Takes in paths and opens them later from a single-shot timer, so opening never runs inside the
 * caller of add. openPending empties the queue in one loop, either activating a window that has
 * the file or running OpenCommand, and then brings the frame forward.
 */
#include "shell/OpenQueue.h"

#include "shell/DocumentWindow.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/PathBytes.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <sys/stat.h>

namespace quillet::shell {

namespace {

// While a tool holds the mouse no window may come or go; the queue looks again this much later.
constexpr int kDragRetryMs = 100;

// Device and inode identify a file however it is named, links included. If either file cannot be
// examined, the absolute paths are compared instead.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    return AbsolutePath(a) == AbsolutePath(b);
}

} // namespace

DocumentWindow* WindowShowingFile(FrameWindow& frame, const std::string& path) {
    for (DocumentWindow* window : frame.documentWindows()) {
        // An empty path belongs to a window without a file and cannot match.
        if (!window->path().empty() && SameFile(window->path(), path)) {
            return window;
        }
    }
    return nullptr;
}

OpenQueue::OpenQueue(FrameWindow& frame) : QObject(&frame), m_frame(frame) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OpenQueue::openPending);
}

void OpenQueue::add(const std::vector<std::string>& paths, IfAlreadyOpen ifOpen) {
    for (const std::string& path : paths) {
        m_pending.push_back({path, ifOpen});
    }
    // While the loop in openPending runs it picks up new entries itself; starting the timer then
    // could begin a second loop inside the first.
    if (!m_opening && !m_pending.empty()) {
        m_timer.start(0);
    }
}

void OpenQueue::openPending() {
    if (m_frame.app().environment.toolDrag.active()) {
        m_timer.start(kDragRetryMs);
        return;
    }
    m_opening = true;
    while (!m_pending.empty()) {
        // Copied and removed before opening, since more files may be added to the queue while a
        // message box waits.
        const Request next = m_pending.front();
        m_pending.pop_front();
        DocumentWindow* open =
            next.ifOpen == IfAlreadyOpen::Activate ? WindowShowingFile(m_frame, next.path) : nullptr;
        if (open && open->subWindow()) {
            m_frame.mdiArea()->setActiveSubWindow(open->subWindow());
        } else {
            OpenCommand(m_frame, next.path);
        }
    }
    m_opening = false;
    m_frame.raise();
    m_frame.activateWindow();
}

} // namespace quillet::shell
