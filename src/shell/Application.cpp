#include "shell/Application.h"

#include "model/DrawingDocument.h"
#include "model/FileSource.h"
#include "shell/AppContext.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/ModalDialogs.h"
#include "shell/PathBytes.h"
#include "shell/PrinterProbe.h"
#include "shell/QtPrompter.h"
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

// Gives the file to the copy that listens, which acknowledges each path as soon as it has read it.
// NotListening when no copy could be reached, and nothing was sent; NoAnswer when the path was
// sent but not acknowledged (it must then not be sent again, or it could open twice).
HandOverResult HandOver(const std::string& file) {
    QLocalSocket socket;
    socket.connectToServer(HandOverPath());
    if (!socket.waitForConnected(2000)) {
        return HandOverResult::NotListening;
    }
    socket.write(QByteArray::fromStdString(AbsolutePath(file)) + kPathEnd);
    if (!socket.waitForBytesWritten(2000)) {
        return HandOverResult::NoAnswer;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000)) {
            return HandOverResult::NoAnswer;
        }
    }
    const bool taken = socket.readLine().trimmed() == kHandOverTaken;
    socket.disconnectFromServer();
    return taken ? HandOverResult::Taken : HandOverResult::NoAnswer;
}

// Reads the paths a later copy sends and opens each as the Open command opens it.
void ServeHandOver(QLocalSocket* socket, FrameWindow& frame) {
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, &frame, [socket, pending, &frame] {
        // Opening may run a message box's loop, in which the connection can end and the socket
        // be deleted.
        const QPointer<QLocalSocket> alive(socket);
        pending->append(socket->readAll());
        qsizetype end = 0;
        while ((end = pending->indexOf(kPathEnd)) >= 0) {
            const std::string path = pending->left(end).toStdString();
            pending->remove(0, end + 1);
            if (path.empty()) {
                continue;
            }
            // Answer before opening: opening may wait on a message box.
            socket->write(QByteArray(kHandOverTaken) + '\n');
            socket->flush();
            OpenCommand(frame, path);
            frame.raise();
            frame.activateWindow();
            if (!alive) {
                return;
            }
        }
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

// A copy that finds another running hands its file over; until the other listens it waits, and
// it takes the lock itself if the other ends meanwhile. True when this copy is to run as the
// first; otherwise exitCode says how it ends.
bool BecomeFirstCopy(QLockFile& lock, const std::optional<std::string>& file, int& exitCode) {
    if (lock.tryLock(0)) {
        return true;
    }
    HandOverResult result = HandOverResult::NotListening;
    if (file) {
        const QDeadlineTimer deadline(kWaitForFirstCopyMs);
        while ((result = HandOver(*file)) == HandOverResult::NotListening && !deadline.hasExpired()) {
            if (lock.tryLock(0)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        }
    }
    const bool handed = result == HandOverResult::Taken;
    std::cerr << "quillet: Quillet is already running"
              << (!file    ? ""
                  : handed ? "; the file was handed to it"
                           : "; it did not confirm taking the file")
              << '\n';
    exitCode = !file || handed ? 0 : 1;
    return false;
}

int ScreenPixelsPerInch(double reported) {
    const int ppi = static_cast<int>(std::lround(reported));
    return ppi > 0 ? ppi : 96;
}

} // namespace

int RunApplication(int& argc, char** argv, const std::optional<std::string>& file) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quillet");
    QLockFile lock(LockPath());
    lock.setStaleLockTime(0);
    if (int exitCode = 0; !BecomeFirstCopy(lock, file, exitCode)) {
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
    if (!file || OpenCommand(frame, *file) == 0) {
        // The window shows no message for a file that cannot be read; the terminal says why.
        if (file) {
            if (auto opened = model::FileSource::open(*file); !opened) {
                std::cerr << "quillet: " << opened.error().message << "; starting with an empty drawing\n";
            }
        }
        if (!NewDrawingWindow(frame)) {
            return 0;
        }
    }
    return QApplication::exec();
}

} // namespace quillet::shell
