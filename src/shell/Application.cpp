#include "shell/Application.h"

#include "model/DrawingDocument.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/PrinterProbe.h"
#include "shell/QtPrompter.h"

#include <QApplication>
#include <QDir>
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
        std::cerr << "quillet: Quillet is already running\n";
        return 0;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const int ppiX = screen ? ScreenPixelsPerInch(screen->logicalDotsPerInchX()) : 96;
    const int ppiY = screen ? ScreenPixelsPerInch(screen->logicalDotsPerInchY()) : 96;
    QtPrompter prompter;
    ModalDialogs dialogs(prompter);
    AppContext app(prompter, dialogs, ppiX, ppiY);
    app.printerAvailable = ProbePrinter(app.page);

    FrameWindow frame(app);
    // The system tells of no printer changes; the settings are looked at again whenever the
    // program becomes active, which is when a change made elsewhere can matter.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &frame,
                     [&frame](Qt::ApplicationState s) {
                         if (s == Qt::ApplicationActive) {
                             frame.printerSettingsChanged();
                         }
                     });
    frame.resize(1024, 768);
    frame.show();
    if (!file || OpenCommand(frame, *file) == 0) {
        if (!NewDrawingWindow(frame)) {
            return 0;
        }
    }
    return QApplication::exec();
}

} // namespace quillet::shell
