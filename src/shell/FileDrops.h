#pragma once
// Files dragged onto the frame from a file manager. A drag that carries local files is accepted
// anywhere over the frame; dropped, its files open in the order they were dragged, as File > Open
// opens them, except that a file already open has its window brought to the front.

#include <QObject>

#include <string>
#include <vector>

class QMimeData;

namespace quillet::shell {

class OpenQueue;

// The local files a drag carries, as the system's bytes of their paths, in order; empty when it
// carries none. Other URLs are passed over.
std::vector<std::string> DraggedFiles(const QMimeData& data);

// Installed on the frame, which it makes a drop target.
class FileDropTarget final : public QObject {
    Q_OBJECT
public:
    FileDropTarget(QWidget& frame, OpenQueue& queue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenQueue& m_queue;
};

} // namespace quillet::shell
