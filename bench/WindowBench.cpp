// The program's own frame and drawing window on a large drawing, driven as a user drives it:
// mouse events into the real view and commands into the frame, each timed until the view has
// painted everything it was asked to.
//
//   window_bench FILE [REPEATS]
//
// Prints, with the median and the spread of REPEATS runs (5 when not given): opening FILE until
// its window is first painted; a marquee from beyond the page's bottom-right corner to its
// top-left one (every object selected), from the release to the finished repaint; a move of
// everything by 10 pixels, from the release; Undo of the move. Runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise. WINDOW_BENCH_PICTURES=DIR also writes the view's pixels
// after each step of the first run there as PNG files, for comparing two builds.

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "shell/AppContext.h"
#include "shell/CommandIds.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillet;

namespace {

// Every question or dialog is a fault here: nothing in these runs asks.
class Refusing final : public platform::Prompter, public shell::DialogRunner {
public:
    platform::PromptAnswer ask(const std::string&, const std::string& text, platform::PromptButtons,
                               platform::PromptIcon) override {
        std::fprintf(stderr, "window_bench: unexpected message: %s\n", text.c_str());
        std::exit(1);
    }
    void beep() override {}
    std::optional<std::string> openFile(QWidget*, const std::string&, const std::string&) override {
        return fail();
    }
    std::optional<shell::SaveDialogResult> saveFile(QWidget*, const std::string&,
                                                    const std::string&) override {
        fail();
        return std::nullopt;
    }
    shell::NewFileChoice newFile(QWidget*, int&) override { return shell::NewFileChoice::Drawing; }
    void about(QWidget*) override {}
    int pasteSpecial(QWidget*, int&) override { return 0; }
    int exportDrawing(QWidget*, shell::ExportSettings&) override {
        fail();
        return 0;
    }

private:
    static std::optional<std::string> fail() {
        std::fprintf(stderr, "window_bench: unexpected dialog\n");
        std::exit(1);
    }
};

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Lets the window system deliver what is queued, the view's repaint among it, until the view has
// nothing left to paint.
void Settle(view::DrawingView& view) {
    do {
        QApplication::processEvents();
    } while (!view.pendingRegion().isEmpty());
}

// The view's pixels after a step of the first run, when asked for.
void Keep(const view::DrawingView& v, int run, const char* step) {
    const char* dir = std::getenv("WINDOW_BENCH_PICTURES");
    if (dir && run == 0) {
        v.surface().save(QString("%1/%2.png").arg(dir, step));
    }
}

struct Figures {
    std::vector<double> times;
    std::vector<double> handling; // of the times, until the event or command returned
    int paints = 0;               // the view's paint events, all runs
    void report(const char* what) {
        std::sort(times.begin(), times.end());
        std::printf("%-30s median %7.1f ms   min %7.1f   max %7.1f   (%zu runs)", what,
                    times[times.size() / 2], times.front(), times.back(), times.size());
        if (!handling.empty()) {
            std::sort(handling.begin(), handling.end());
            std::printf("   the event itself: median %.1f ms", handling[handling.size() / 2]);
        }
        std::printf("   %.1f paints", static_cast<double>(paints) / static_cast<double>(times.size()));
        std::printf("\n");
    }
};

// A point of the view where a press finds an object: the middle of the first filled rectangle.
QPoint OnAnObject(view::DrawingView& v) {
    for (const model::DrawObject& o : v.document().objects) {
        if (o.type == model::ObjectType::Rectangle && o.fill != 0) {
            const model::Rect b = model::NormalisedBox({o.storedBox().left, o.storedBox().top},
                                                       {o.storedBox().right, o.storedBox().bottom});
            const render::DevicePoint d =
                v.mapping().LogicalToDevice((b.left + b.right) / 2, (b.top + b.bottom) / 2);
            return {d.x, d.y};
        }
    }
    std::fprintf(stderr, "window_bench: the drawing has no filled rectangle to press on\n");
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_bench FILE [REPEATS]\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::string path = argv[1];
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QApplication application(argc, argv);
    Refusing refusing;
    shell::AppContext app(refusing, refusing, 96, 96);
    shell::FrameWindow frame(app);
    frame.resize(1200, 1300);
    frame.show();
    QApplication::processEvents();

    Figures open, marquee, move, undo;
    for (int run = 0; run < repeats; ++run) {
        const auto started = Clock::now();
        if (shell::OpenCommand(frame, path) != 1) {
            std::fprintf(stderr, "window_bench: %s could not be opened\n", path.c_str());
            return 1;
        }
        auto* window = qobject_cast<shell::DrawingWindow*>(frame.activeChild());
        if (!window) {
            return 1;
        }
        view::DrawingView& v = *window->view();
        PaintCounter counter;
        v.installEventFilter(&counter);
        Settle(v);
        open.paints += std::exchange(counter.paints, 0);
        Keep(v, run, "opened");
        open.times.push_back(Milliseconds(started));

        window->showMaximized();
        v.document().snapToGrid = 0;
        v.invalidateAll();
        Settle(v);
        counter.paints = 0;
        const QSize client = v.clientSize();
        const QPoint corner(client.width() - 2, client.height() - 2);
        QTest::mouseMove(&v, corner);
        QTest::mousePress(&v, Qt::LeftButton, {}, corner);
        QTest::mouseMove(&v, {1, 1});
        auto at = Clock::now();
        QTest::mouseRelease(&v, Qt::LeftButton, {}, {1, 1});
        marquee.handling.push_back(Milliseconds(at));
        Settle(v);
        marquee.times.push_back(Milliseconds(at));
        marquee.paints += std::exchange(counter.paints, 0);
        Keep(v, run, "selected");
        if (v.document().selectionState != model::SelectionState::Several) {
            std::fprintf(stderr, "window_bench: the marquee did not select the drawing\n");
            return 1;
        }

        const QPoint grip = OnAnObject(v);
        QTest::mouseMove(&v, grip);
        QTest::mousePress(&v, Qt::LeftButton, {}, grip);
        QTest::mouseMove(&v, grip + QPoint(10, 10));
        at = Clock::now();
        QTest::mouseRelease(&v, Qt::LeftButton, {}, grip + QPoint(10, 10));
        move.handling.push_back(Milliseconds(at));
        Settle(v);
        move.times.push_back(Milliseconds(at));
        move.paints += std::exchange(counter.paints, 0);
        Keep(v, run, "moved");

        at = Clock::now();
        frame.dispatchCommand(shell::CommandId::Undo);
        undo.handling.push_back(Milliseconds(at));
        Settle(v);
        undo.times.push_back(Milliseconds(at));
        undo.paints += std::exchange(counter.paints, 0);
        Keep(v, run, "undone");

        window->closeWithoutAsking();
        QApplication::processEvents();
    }
    open.report("open to first paint");
    marquee.report("marquee select all, release");
    move.report("move all 10 pixels, release");
    undo.report("Undo of the move");
    return 0;
}
