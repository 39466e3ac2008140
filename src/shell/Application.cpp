#include "shell/Application.h"

#include "model/DrawingDocument.h"
#include "model/FileSource.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/PrinterProbe.h"
#include "shell/QtPrompter.h"
#include "shell/WindowIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>
#include <iostream>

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

// A second copy gives its file, if any, to the first and exits. The first acknowledges each path
// as soon as it has read it; false when no copy took the file.
bool HandOver(const std::optional<std::string>& file) {
    if (!file) {
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(HandOverPath());
    if (!socket.waitForConnected(2000)) {
        return false;
    }
    const QString path = QFileInfo(QString::fromStdString(*file)).absoluteFilePath();
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(2000)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000)) {
            return false;
        }
    }
    const bool taken = socket.readLine().trimmed() == kHandOverTaken;
    socket.disconnectFromServer();
    return taken;
}

// Files handed over by later copies are opened as the Open command opens them.
void ListenForHandOvers(QLocalServer& server, FrameWindow& frame) {
    QLocalServer::removeServer(HandOverPath());
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(HandOverPath())) {
        return;
    }
    QObject::connect(&server, &QLocalServer::newConnection, &frame, [&server, &frame] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, &frame, [socket, &frame] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine().trimmed();
                    if (!line.isEmpty()) {
                        // Answer before opening: opening may wait on a message box.
                        socket->write(QByteArray(kHandOverTaken) + '\n');
                        socket->flush();
                        OpenCommand(frame, line.toStdString());
                        frame.raise();
                        frame.activateWindow();
                    }
                }
            });
        }
    });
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
    if (!lock.tryLock(0)) {
        const bool handed = HandOver(file);
        std::cerr << "quillet: Quillet is already running"
                  << (!file    ? ""
                      : handed ? "; the file was handed to it"
                               : "; it did not confirm taking the file")
                  << '\n';
        return handed ? 0 : 1;
    }
    QApplication::setWindowIcon(MainIcon()); // the dialogs and message boxes show it too
    QScreen* screen = QGuiApplication::primaryScreen();
    const int ppiX = screen ? ScreenPixelsPerInch(screen->logicalDotsPerInchX()) : 96;
    const int ppiY = screen ? ScreenPixelsPerInch(screen->logicalDotsPerInchY()) : 96;
    QtPrompter prompter;
    ModalDialogs dialogs(prompter);
    AppContext app(prompter, dialogs, ppiX, ppiY);
    app.printerAvailable = ProbePrinter(app.page);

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
            if (auto opened = model::FileSource::Open(*file); !opened) {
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
