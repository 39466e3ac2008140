#include "shell/FileDrops.h"

#include "shell/OpenQueue.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quillet::shell {

std::vector<std::string> DraggedFiles(const QMimeData& data) {
    std::vector<std::string> files;
    for (const QUrl& url : data.urls()) {
        // A file on another host is not one this program can open.
        if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost")) {
            continue;
        }
        // The path's own bytes, percent-decoded: a name that is not UTF-8 keeps them.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty()) {
            files.push_back(path.toStdString());
        }
    }
    return files;
}

FileDropTarget::FileDropTarget(QWidget& frame, OpenQueue& queue) : QObject(&frame), m_queue(queue) {
    frame.setAcceptDrops(true);
    frame.installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData() && !DraggedFiles(*drag->mimeData()).empty()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const auto files = drop->mimeData() ? DraggedFiles(*drop->mimeData()) : std::vector<std::string>();
        if (files.empty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Opened after the drop has ended, so that the program the files came from is not kept
        // waiting while a message box is answered.
        m_queue.add(files, IfAlreadyOpen::Activate);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quillet::shell
