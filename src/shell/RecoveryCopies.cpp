/*
 * Keeps one slot for each added window and moves it through a cycle driven by timers. changed
 * marks the slot dirty; m_soon or m_minute then calls write, which forks a writer, and m_reaper
 * polls through reap until that writer has ended. The writer reports by its exit code and, on
 * failure, by a message through a pipe, which failed logs and may turn into the single notice.
 * Slots are keyed by window pointer, so a window must be added before its changes count and
 * removed before it is destroyed.
 */
#include "shell/RecoveryCopies.h"

#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/LibraryFile.h"
#include "platform/Prompter.h"
#include "shell/DocumentWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/Strings.h"
#include "tools/ToolDrag.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillet::shell {

namespace {

// How often running writers are polled; the timer runs only while there may be one.
constexpr int kReapEveryMs = 20;
// A notice waits while a tool holds the mouse, and looks again this much later.
constexpr int kNoticeRetryMs = 250;
// A writer that has not finished in this time is taken to hang, and is ended.
constexpr auto kWriterLimit = std::chrono::seconds(20);

model::CopyKind KindOf(const DocumentWindow& window) {
    return window.kind() == WindowKind::Library ? model::CopyKind::Library : model::CopyKind::Drawing;
}

// The window's document in its file format: a library window's whole library, else its drawing.
std::vector<std::uint8_t> CopyBytes(DocumentWindow& window) {
    // Stays empty when the window has no document; write checks for that before it gets here.
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    if (auto* library = qobject_cast<LibraryWindow*>(&window)) {
        model::WriteLibrary(out, library->library());
    } else if (const model::DrawingDocument* document = window.viewDocument()) {
        model::WriteDrawing(out, *document);
    }
    return bytes;
}

// In the forked process: the document into bytes, written as the window's copy. Ends the process.
[[noreturn]] void WriteInChild(const model::RecoveryRun& run, int number, const std::string& name,
                               DocumentWindow& window, int messages) {
    // The exit code tells reap whether the copy was written, and the pipe carries the reason if it
    // was not.
    const auto status = run.writeCopy(number, name, CopyBytes(window), KindOf(window));
    if (!status) {
        const std::string& why = status.error().message;
        static_cast<void>(model::WriteAllBytes(
            messages, std::span(reinterpret_cast<const std::uint8_t*>(why.data()), why.size())));
    }
    ::_exit(status ? 0 : 1);
}

// Reads until the end of the pipe or an error, trying again after an interrupted read. The limit
// is tested before each read, so the text can reach 65535 + 4096 bytes.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace

RecoveryCopies::RecoveryCopies(platform::Prompter& prompter, const tools::ToolDrag& toolDrag,
                               std::unique_ptr<model::RecoveryRun> run, std::string why)
    : m_prompter(prompter), m_toolDrag(toolDrag), m_run(std::move(run)), m_startFailure(std::move(why)) {
    m_minute.setInterval(kIntervalMs);
    connect(&m_minute, &QTimer::timeout, this, &RecoveryCopies::writeDue);
    m_minute.start();
    m_reaper.setInterval(kReapEveryMs);
    connect(&m_reaper, &QTimer::timeout, this, &RecoveryCopies::reapFinished);
    m_soon.setSingleShot(true);
    connect(&m_soon, &QTimer::timeout, this, [this] {
        // Only windows without a copy are written here; those that have one wait for the minute's
        // timer.
        for (auto& [window, slot] : m_slots) {
            if (slot.dirty && !slot.onDisk) {
                write(*window, slot);
            }
        }
    });
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, &RecoveryCopies::showNoticeWhenFree);
}

RecoveryCopies::~RecoveryCopies() {
    waitForWrites();
}

std::string RecoveryCopies::folder() const {
    return m_run ? m_run->folder() : std::string();
}

std::string RecoveryCopies::copyPath(const DocumentWindow& window) const {
    // The map's keys are non-const pointers; the cast serves the lookup alone.
    const auto it = m_slots.find(const_cast<DocumentWindow*>(&window));
    return m_run && it != m_slots.end() ? m_run->copyPath(it->second.number, KindOf(window)) : std::string();
}

void RecoveryCopies::add(DocumentWindow& window) {
    // Numbers count up and are not reused, so a new window does not take over the copy of a closed
    // one.
    m_slots[&window].number = m_nextNumber++;
}

void RecoveryCopies::remove(DocumentWindow& window) {
    // Must come before the erase: it ends the writer and removes the file, and needs the slot for
    // both.
    saved(window);
    m_slots.erase(&window);
}

void RecoveryCopies::changed(DocumentWindow& window) {
    const auto it = m_slots.find(&window);
    if (it == m_slots.end()) {
        return;
    }
    it->second.dirty = true;
    if (!it->second.onDisk) {
        writeSoon();
    }
}

void RecoveryCopies::saved(DocumentWindow& window) {
    const auto it = m_slots.find(&window);
    if (it == m_slots.end()) {
        return;
    }
    Slot& slot = it->second;
    // The writer has to be gone before its copy is removed, or it could put the file back
    // afterwards.
    if (slot.writer >= 0) {
        reap(slot, true);
    }
    if (m_run) {
        m_run->removeCopy(slot.number);
    }
    // Cleared last, because a failed reap sets dirty again.
    slot.dirty = false;
    slot.onDisk = false;
    slot.againWhenDone = false;
}

void RecoveryCopies::writeDue() {
    for (auto& [window, slot] : m_slots) {
        if (slot.dirty) {
            write(*window, slot);
        }
    }
}

void RecoveryCopies::waitForWrites() {
    // Writers are ended but no follow-up is begun: a slot with againWhenDone is still dirty, so a
    // later writeDue takes it.
    for (auto& [window, slot] : m_slots) {
        if (slot.writer >= 0) {
            reap(slot, true);
        }
    }
    m_reaper.stop();
}

void RecoveryCopies::end() {
    // No writer may still be at work in the folder when the run removes it.
    waitForWrites();
    if (m_run) {
        m_run->end();
        m_run.reset();
    }
    m_startFailure.clear();
    m_noticeGiven = true; // nothing more is written, and nothing more is said
    m_minute.stop();
}

void RecoveryCopies::writeSoon() {
    // Several changes within one event lead to a single pass, which starts once control is back in
    // the event loop.
    if (!m_soon.isActive()) {
        m_soon.start(0);
    }
}

void RecoveryCopies::write(DocumentWindow& window, Slot& slot) {
    // A window without a document or unsaved changes needs no copy, so the request is dropped.
    if (!window.viewDocument() || !window.isChanged()) {
        slot.dirty = false;
        return;
    }
    if (!m_run) {
        slot.dirty = false;
        if (!m_startFailure.empty()) {
            failed("Quillet cannot keep recovery copies of unsaved documents: " + m_startFailure + ".");
        }
        return;
    }
    // One writer at a time for each slot, as two would write the same copy. dirty stays set, and
    // reapFinished writes again when this one ends.
    if (slot.writer >= 0) {
        slot.againWhenDone = true;
        return;
    }
    const std::string name = window.documentName();
    int pipe[2];
    // On failure dirty stays set, so the minute's timer tries again.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        failed("Quillet could not keep a recovery copy of " + name + ": " + std::strerror(errno) + ".");
        return;
    }
    // Cleared before the fork, so that a change made after the snapshot marks the slot again.
    // onDisk is set already now, so such a change waits for the minute instead of starting another
    // pass at once.
    slot.dirty = false;
    slot.onDisk = true;
    const pid_t pid = ::fork();
    // The child works on its own snapshot of the document and leaves through _exit, so it never
    // returns into the event loop it shares code with.
    if (pid == 0) {
        ::close(pipe[0]);
        WriteInChild(*m_run, slot.number, name, window, pipe[1]);
    }
    ::close(pipe[1]);
    if (pid < 0) {
        // No process to spare: the copy is written here, which the window waits for.
        ::close(pipe[0]);
        if (auto status = m_run->writeCopy(slot.number, name, CopyBytes(window), KindOf(window)); !status) {
            // Leaves the copy due again at the next minute.
            slot.dirty = true;
            failed("Quillet could not keep a recovery copy of " + name + ".\n\n" + status.error().message);
        }
        return;
    }
    slot.writer = pid;
    slot.messages = pipe[0];
    slot.started = std::chrono::steady_clock::now();
    slot.name = name;
    if (!m_reaper.isActive()) {
        m_reaper.start();
    }
}

// Needs a slot with a writer. waitpid gives 0 while the writer runs, so waiting means polling each
// millisecond; past kWriterLimit the writer is killed, even when the caller did not ask to wait.
bool RecoveryCopies::reap(Slot& slot, bool wait) {
    int status = 0;
    pid_t done = ::waitpid(slot.writer, &status, WNOHANG);
    while (done == 0 && (wait || std::chrono::steady_clock::now() - slot.started > kWriterLimit)) {
        if (std::chrono::steady_clock::now() - slot.started > kWriterLimit) {
            ::kill(slot.writer, SIGKILL);
            done = ::waitpid(slot.writer, &status, 0);
            // Marks the kill as a failure, whatever status the writer ended with.
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = ::waitpid(slot.writer, &status, WNOHANG);
    }
    if (done == 0) {
        return false;
    }
    // A writer that someone else has reaped already (done < 0) is taken to have done its work.
    const bool ok = done < 0 || (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The writer has ended and write closed this process's writing end, so the read meets the end
    // of the pipe instead of blocking.
    const std::string message = ReadAll(slot.messages);
    ::close(slot.messages);
    slot.messages = -1;
    slot.writer = -1;
    if (!ok) {
        // Tried again at the minute, not at every change: a full disk stays full for a while.
        slot.dirty = true;
        failed("Quillet could not keep a recovery copy of " + slot.name + ".\n\n" +
               (message.empty() ? std::string("The process writing it ended before it was done.") : message));
    }
    return true;
}

void RecoveryCopies::reapFinished() {
    bool writing = false;
    for (auto& [window, slot] : m_slots) {
        // A change that came while the writer ran is copied now. write may set a new writer, so
        // the test below follows it and keeps the timer running.
        if (slot.writer >= 0 && reap(slot, false) && slot.againWhenDone) {
            slot.againWhenDone = false;
            slot.dirty = true;
            write(*window, slot);
        }
        writing = writing || slot.writer >= 0;
    }
    if (!writing) {
        m_reaper.stop();
    }
}

// Every failure is logged, but only the first is shown. The box is left to a timer because its
// event loop could add or remove windows while a caller is still walking m_slots.
void RecoveryCopies::failed(const std::string& why) {
    std::cerr << "quillet: " << why << '\n';
    if (m_noticeGiven) {
        return;
    }
    m_noticeGiven = true;
    m_notice = why + "\n\nThe document itself is as it was; until it is saved, a crash would lose its "
                     "changes. This is not said again until Quillet is started again.";
    m_noticeTimer.start(0);
}

// The notice never comes between a tool and the mouse it holds.
void RecoveryCopies::showNoticeWhenFree() {
    // The timer is single-shot, so it is started again here until the tool lets go.
    if (m_toolDrag.active()) {
        m_noticeTimer.start(kNoticeRetryMs);
        return;
    }
    m_prompter.ask(strings::kFrameTitle, m_notice, platform::PromptButtons::Ok,
                   platform::PromptIcon::Exclamation);
}

} // namespace quillet::shell
