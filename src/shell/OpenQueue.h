#pragma once
// Files that reach the running program from outside its own dialogs (handed over by a later copy,
// dropped on the frame) are opened one at a time, in the order they came, from the event loop.
// Opening may wait on a message box, during which more files can arrive: those wait their turn,
// as do all of them while a tool holds the mouse.

#include <QObject>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace quillet::shell {

class DocumentWindow;
class FrameWindow;

// What to do with a file that a document window has open already.
enum class IfAlreadyOpen { OpenAgain, Activate };

class OpenQueue final : public QObject {
    Q_OBJECT
public:
    explicit OpenQueue(FrameWindow& frame);

    // Opens the files after the present event, as File > Open opens them, and brings the frame to
    // the front.
    void add(const std::vector<std::string>& paths, IfAlreadyOpen ifOpen);
    // Whether files wait to be opened.
    bool pending() const { return !m_pending.empty(); }

private:
    struct Request {
        std::string path;
        IfAlreadyOpen ifOpen;
    };
    void openPending();

    FrameWindow& m_frame;
    std::deque<Request> m_pending;
    QTimer m_timer;
    bool m_opening = false;
};

// The document window that shows the file at path (the same file, by whatever name), or null.
DocumentWindow* WindowShowingFile(FrameWindow& frame, const std::string& path);

} // namespace quillet::shell
