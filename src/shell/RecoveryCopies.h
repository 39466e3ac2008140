#pragma once
// Recovery copies of the drawings and libraries with unsaved changes, so that a crash, a kill or
// a power cut loses at most the last minute of work. A window's copy is written on its first
// change after it was opened or saved, then every minute while it has changes that the copy does
// not hold; it is removed when the document is saved or its window closed, and the run's folder
// when the program ends normally (model/RecoveryFiles.h has where the copies live).
//
// A copy is written by a process forked from this one: the fork takes a snapshot of the document
// in the time the system needs to share the process's memory, and the document is put into bytes
// and written there, so the window never waits for a large drawing or a slow disk. A copy that
// cannot be written gets one notice in the run, and nothing else changes.

#include "model/RecoveryFiles.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>

namespace quillet::platform {
class Prompter;
}
namespace quillet::tools {
class ToolDrag;
}

namespace quillet::shell {

class DocumentWindow;

class RecoveryCopies final : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 60 * 1000;

    // Copies go into run's folder. Without a run (it could not be started, for the reason why)
    // nothing is written, and the first change is met with the notice.
    RecoveryCopies(platform::Prompter& prompter, const tools::ToolDrag& toolDrag,
                   std::unique_ptr<model::RecoveryRun> run, std::string why);
    // Waits for the copies under way; the run's folder stays unless end() was called.
    ~RecoveryCopies() override;

    // A drawing or library window was made, or is about to go.
    void add(DocumentWindow& window);
    void remove(DocumentWindow& window);
    // The window's document changed (its first change after an open or a save is copied at once,
    // after the present event).
    void changed(DocumentWindow& window);
    // The window's document was saved: its copy goes.
    void saved(DocumentWindow& window);
    // Writes a copy of every window changed since its last copy: what the minute's timer does.
    void writeDue();
    // Waits until every copy under way is written or has failed.
    void waitForWrites();
    // The program ends normally: the run's folder goes, and no copy is written any more.
    void end();

    // The run's folder; empty without a run.
    std::string folder() const;
    // The file of the window's copy (which may not exist yet); empty without a run.
    std::string copyPath(const DocumentWindow& window) const;

private:
    struct Slot {
        int number = 0;
        bool dirty = false;  // changed since its last copy
        bool onDisk = false; // a copy is there or being written
        bool againWhenDone = false;
        pid_t writer = -1; // the process writing its copy
        int messages = -1; // what the writer says when it fails
        std::chrono::steady_clock::time_point started;
        std::string name; // the document's name when the copy was begun
    };
    void write(DocumentWindow& window, Slot& slot);
    // Takes the writer's end; wait says whether to wait for it. False while it still runs.
    bool reap(Slot& slot, bool wait);
    void reapFinished();
    void writeSoon();
    void failed(const std::string& why);
    void showNoticeWhenFree();

    platform::Prompter& m_prompter;
    const tools::ToolDrag& m_toolDrag;
    std::unique_ptr<model::RecoveryRun> m_run;
    std::string m_startFailure;
    std::map<DocumentWindow*, Slot> m_slots;
    int m_nextNumber = 1;
    QTimer m_minute;
    QTimer m_reaper;
    QTimer m_soon;
    QTimer m_noticeTimer;
    std::string m_notice; // the notice waiting to be shown
    bool m_noticeGiven = false;
};

} // namespace quillet::shell
