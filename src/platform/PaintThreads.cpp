#include "platform/PaintThreads.h"

#include "platform/FontRealiser.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quillet::platform {

namespace {

// Set while the thread runs a task of a run: a task that starts a run of its own runs it itself,
// instead of waiting for threads that may all be waiting for it.
thread_local bool t_inTask = false;

} // namespace

PaintThreads::PaintThreads(int threads) {
    const int workers = std::clamp(threads, 1, kMaxPaintThreads) - 1;
    m_workers.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        m_workers.emplace_back([this] { work(); });
    }
}

PaintThreads::~PaintThreads() {
    {
        const std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) {
        t.join();
    }
}

PaintThreads& PaintThreads::shared() {
    static PaintThreads threads(defaultCount());
    return threads;
}

int PaintThreads::defaultCount() {
    if (const char* asked = std::getenv("QUILLET_PAINT_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(asked, &end, 10);
        if (end != asked && *end == '\0' && n >= 1) {
            return static_cast<int>(std::min<long>(n, kMaxPaintThreads));
        }
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(hardware), 1, kMaxPaintThreads);
}

void PaintThreads::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) {
        return;
    }
    if (m_workers.empty() || count == 1 || t_inTask) {
        for (int i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    const std::lock_guard runLock(m_runLock);
    std::unique_lock lock(m_lock);
    m_task = &task;
    m_count = count;
    m_next = 0;
    ++m_generation;
    m_wake.notify_all();
    drain(lock);
    m_done.wait(lock, [this] { return m_next == m_count && m_running == 0; });
    m_task = nullptr;
}

void PaintThreads::drain(std::unique_lock<std::mutex>& lock) {
    while (m_task != nullptr && m_next < m_count) {
        const int index = m_next++;
        ++m_running;
        const std::function<void(int)>& task = *m_task;
        lock.unlock();
        t_inTask = true;
        task(index);
        t_inTask = false;
        lock.lock();
        if (--m_running == 0 && m_next == m_count) {
            m_done.notify_all();
        }
    }
}

void PaintThreads::work() {
    std::size_t seen = 0;
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
        if (m_stop) {
            break;
        }
        seen = m_generation;
        drain(lock);
    }
    lock.unlock();
    // The fonts this thread realised go while the thread still exists, with its font engines.
    releaseThreadFonts();
}

} // namespace quillet::platform
