#pragma once
// The threads that paint the bands of a large repaint: a few workers started once for the run
// and reused, with the calling thread working beside them. Tasks given to run() may use Qt's
// painting on images and fonts of their own (a QPainter, QFont and QFontMetrics per thread); they
// must not touch widgets or share a QPainter.
//
// The number of threads is the hardware's, at most kMaxPaintThreads, unless the environment
// variable QUILLET_PAINT_THREADS gives another (1 paints everything on the calling thread).

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet::platform {

inline constexpr int kMaxPaintThreads = 8;

class PaintThreads {
public:
    // threads counts the calling thread: 1 starts no worker.
    explicit PaintThreads(int threads);
    ~PaintThreads();
    PaintThreads(const PaintThreads&) = delete;
    PaintThreads& operator=(const PaintThreads&) = delete;

    // The run's threads, made on first use.
    static PaintThreads& shared();
    // The number asked for by QUILLET_PAINT_THREADS, else by the hardware; 1 to kMaxPaintThreads.
    static int defaultCount();

    int threads() const { return static_cast<int>(m_workers.size()) + 1; }

    // Calls task(0) … task(count − 1), each once, spread over the workers and the calling thread;
    // returns when every call has returned. One run at a time: a second caller waits for the
    // first, and a task that asks for a run of its own makes its calls itself. Tasks must not
    // throw.
    void run(int count, const std::function<void(int)>& task);

private:
    void work();
    // Takes and calls tasks of the present run until none is left to hand out.
    void drain(std::unique_lock<std::mutex>& lock);

    std::mutex m_runLock; // one run at a time
    std::mutex m_lock;
    std::condition_variable m_wake; // a run started, or the workers are to stop
    std::condition_variable m_done; // the last task of a run returned
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_next = 0;    // the next task to hand out
    int m_running = 0; // tasks handed out and not yet returned
    std::size_t m_generation = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

} // namespace quillet::platform
