#include "shell/Application.h"

#include "model/DrawingDocument.h"
#include "model/FileSource.h"
#include "model/RecoveryFiles.h"
#include "shell/AppContext.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/ModalDialogs.h"
#include "shell/OpenQueue.h"
#include "shell/PathBytes.h"
#include "shell/PrinterProbe.h"
#include "shell/QtPrompter.h"
#include "shell/RecoveryCopies.h"
#include "shell/RecoveryOffer.h"
#include "shell/WindowIcons.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace quillet::shell {

namespace {

// One copy per user: the lock lives in the user's runtime directory.
QString LockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir + "/quillet.lock";
}

// The first copy listens here for the files that later copies hand over. The socket lives in the
// user's own runtime directory and accepts only the same user.
QString HandOverPath() {
    return LockPath() + ".socket";
}

// The first copy's answer to a path it has read and is about to open.
constexpr char kHandOverTaken[] = "taken";
// A path is handed over as its bytes followed by a zero byte, which no path contains (a newline
// may be part of a file name).
constexpr char kPathEnd = '\0';
constexpr qsizetype kMaxHandedPath = 65536;

// How long a second copy waits for the first to listen: a first copy that has only just started
// takes the lock before it can answer.
constexpr int kWaitForFirstCopyMs = 5000;
constexpr int kRetryMs = 50;

enum class HandOverResult { Taken, NotListening, NoAnswer };

// Gives the files to the copy that listens, which acknowledges each path as soon as it has read
// it. NotListening when no copy could be reached, and nothing was sent; NoAnswer when the paths
// were sent but not all acknowledged (they must then not be sent again, or they could open twice).
HandOverResult HandOver(const std::vector<std::string>& files) {
    QLocalSocket socket;
    socket.connectToServer(HandOverPath());
    if (!socket.waitForConnected(2000)) {
        return HandOverResult::NotListening;
    }
    QByteArray message;
    for (const std::string& file : files) {
        message += QByteArray::fromStdString(AbsolutePath(file)) + kPathEnd;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(2000)) {
        return HandOverResult::NoAnswer;
    }
    for (std::size_t taken = 0; taken < files.size(); ++taken) {
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(3000)) {
                return HandOverResult::NoAnswer;
            }
        }
        if (socket.readLine().trimmed() != kHandOverTaken) {
            return HandOverResult::NoAnswer;
        }
    }
    socket.disconnectFromServer();
    return HandOverResult::Taken;
}

// Reads the paths a later copy sends, acknowledges each at once and queues them to be opened in
// the order they came, as the Open command opens them.
void ServeHandOver(QLocalSocket* socket, FrameWindow& frame) {
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, &frame, [socket, pending, &frame] {
        pending->append(socket->readAll());
        std::vector<std::string> paths;
        qsizetype end = 0;
        while ((end = pending->indexOf(kPathEnd)) >= 0) {
            std::string path = pending->left(end).toStdString();
            pending->remove(0, end + 1);
            if (!path.empty()) {
                socket->write(QByteArray(kHandOverTaken) + '\n');
                paths.push_back(std::move(path));
            }
        }
        socket->flush();
        frame.openQueue().add(paths, IfAlreadyOpen::OpenAgain);
        if (pending->size() > kMaxHandedPath) {
            socket->abort(); // not a path
        }
    });
}

void ListenForHandOvers(QLocalServer& server, FrameWindow& frame) {
    QLocalServer::removeServer(HandOverPath());
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(HandOverPath())) {
        return;
    }
    QObject::connect(&server, &QLocalServer::newConnection, &frame, [&server, &frame] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            ServeHandOver(socket, frame);
        }
    });
}

// A copy that finds another running hands its files over; until the other listens it waits, and
// it takes the lock itself if the other ends meanwhile. True when this copy is to run as the
// first; otherwise exitCode says how it ends.
bool BecomeFirstCopy(QLockFile& lock, const std::vector<std::string>& files, int& exitCode) {
    if (lock.tryLock(0)) {
        return true;
    }
    HandOverResult result = HandOverResult::NotListening;
    const bool any = !files.empty();
    if (any) {
        const QDeadlineTimer deadline(kWaitForFirstCopyMs);
        while ((result = HandOver(files)) == HandOverResult::NotListening && !deadline.hasExpired()) {
            if (lock.tryLock(0)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        }
    }
    const bool handed = result == HandOverResult::Taken;
    const bool several = files.size() > 1;
    std::cerr << "quillet: Quillet is already running"
              << (!any      ? ""
                  : handed  ? (several ? "; the files were handed to it" : "; the file was handed to it")
                  : several ? "; it did not confirm taking the files"
                            : "; it did not confirm taking the file")
              << '\n';
    exitCode = !any || handed ? 0 : 1;
    return false;
}

// Opens the files named on the command line in order; the number that could be opened. The window
// shows no message for a file that cannot be read (the program then starts with an empty drawing
// when none could); the terminal says why.
int OpenStartFiles(FrameWindow& frame, const std::vector<std::string>& files) {
    int opened = 0;
    for (const std::string& file : files) {
        if (OpenCommand(frame, file) == 1) {
            ++opened;
        } else if (auto source = model::FileSource::open(file); !source) {
            std::cerr << "quillet: " << source.error().message << '\n';
        }
    }
    if (opened == 0 && !files.empty()) {
        std::cerr << "quillet: starting with an empty drawing\n";
    }
    return opened;
}

int ScreenPixelsPerInch(double reported) {
    const int ppi = static_cast<int>(std::lround(reported));
    return ppi > 0 ? ppi : 96;
}

} // namespace

int RunApplication(int& argc, char** argv, const std::vector<std::string>& files) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quillet");
    // The desktop finds the program's entry, and with it its icon, under this name.
    QGuiApplication::setDesktopFileName("quillet");
    QLockFile lock(LockPath());
    lock.setStaleLockTime(0);
    if (int exitCode = 0; !BecomeFirstCopy(lock, files, exitCode)) {
        return exitCode;
    }
    QApplication::setWindowIcon(MainIcon()); // the dialogs and message boxes show it too
    QScreen* screen = QGuiApplication::primaryScreen();
    const int ppiX = screen ? ScreenPixelsPerInch(screen->logicalDotsPerInchX()) : 96;
    const int ppiY = screen ? ScreenPixelsPerInch(screen->logicalDotsPerInchY()) : 96;
    QtPrompter prompter;
    ModalDialogs dialogs(prompter);
    AppContext app(prompter, dialogs, ppiX, ppiY);
    app.printerAvailable = ProbePrinter(app.page, app.printer.current());

    const std::string recoveryDirectory = model::RecoveryDirectory();
    std::string recoveryFailure;
    auto recoveryRun = model::RecoveryRun::start(recoveryDirectory, recoveryFailure);
    RecoveryCopies recovery(prompter, app.environment.toolDrag, std::move(recoveryRun), recoveryFailure);
    app.recovery = &recovery;

    FrameWindow frame(app);
    prompter.setFrame(&frame);
    // The system tells of no printer changes; the settings are looked at again whenever the
    // program becomes active, which is when a change made elsewhere can matter.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &frame,
                     [&frame](Qt::ApplicationState s) {
                         if (s == Qt::ApplicationActive) {
                             frame.printerSettingsChanged();
                         }
                     });
    QLocalServer handOvers;
    ListenForHandOvers(handOvers, frame);
    frame.resize(1024, 768);
    frame.show();
    const int recovered = OfferLeftCopies(frame, recoveryDirectory);
    if (OpenStartFiles(frame, files) + recovered == 0 && !NewDrawingWindow(frame)) {
        return 0;
    }
    const int exitCode = QApplication::exec();
    recovery.end(); // ended normally: every window was closed on purpose
    return exitCode;
}

} // namespace quillet::shell
