#include "shell/QtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace quillet::shell {

void QtClipboard::offer(std::vector<edit::ClipboardFormat> formats) {
    auto* data = new QMimeData;
    for (const edit::ClipboardFormat& f : formats) {
        const QByteArray bytes(reinterpret_cast<const char*>(f.bytes.data()),
                               static_cast<qsizetype>(f.bytes.size()));
        data->setData(QString::fromStdString(f.mimeType), bytes);
        if (f.mimeType == edit::kPngMimeType) {
            QImage image;
            if (image.loadFromData(bytes, "PNG")) {
                data->setImageData(image);
            }
        }
    }
    QApplication::clipboard()->setMimeData(data);
}

std::vector<std::string> QtClipboard::formats() const {
    std::vector<std::string> types;
    if (const QMimeData* data = QApplication::clipboard()->mimeData()) {
        for (const QString& type : data->formats()) {
            types.push_back(type.toStdString());
        }
    }
    return types;
}

std::vector<std::uint8_t> QtClipboard::bytes(const std::string& mimeType) const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) {
        return {};
    }
    const QByteArray bytes = data->data(QString::fromStdString(mimeType));
    return {bytes.begin(), bytes.end()};
}

} // namespace quillet::shell
