// A drag source for the end-to-end runs: a small window titled "Drag files" that, when the mouse
// is pressed on it, drags the files named on its command line as a file manager does (a list of
// file URLs) until the mouse is let go. Exits 0, two seconds after the drop, when it was taken
// as a copy; 1 otherwise.
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource final : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {
        setWindowTitle("Drag files");
        resize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        // The drop target asks for the data after the drag has ended here: stay to answer.
        QTimer::singleShot(2000, [done] { QApplication::exit(done == Qt::CopyAction ? 0 : 1); });
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) {
        // Percent-encoded from the name's bytes, as file managers send names that are not UTF-8.
        urls.push_back(QUrl::fromEncoded("file://" + QByteArray(argv[i]).toPercentEncoding("/")));
    }
    DragSource source(urls);
    source.move(1140, 20); // beside the program's frame, which starts at the top-left corner
    source.show();
    return QApplication::exec();
}
