/*
 * Carries the editing commands' formats to and from the desktop clipboard. Writing packs all
 * formats into one QMimeData; reading asks the clipboard afresh on each call, so the object itself
 * holds no state.
 */
#include "shell/QtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace quillet::shell {

void QtClipboard::offer(std::vector<edit::ClipboardFormat> formats) {
    // The clipboard takes ownership in setMimeData, so data is not deleted here.
    auto* data = new QMimeData;
    for (const edit::ClipboardFormat& f : formats) {
        const QByteArray bytes(reinterpret_cast<const char*>(f.bytes.data()),
                               static_cast<qsizetype>(f.bytes.size()));
        data->setData(QString::fromStdString(f.mimeType), bytes);
        if (f.mimeType == edit::kPngMimeType) {
            QImage image;
            // A picture that does not decode is still offered as its raw bytes.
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
    std::vector<std::uint8_t> copy;
    // The span handed out by readBytes ends with the call, so its content is copied here.
    readBytes(mimeType,
              [&](std::span<const std::uint8_t> bytes) { copy.assign(bytes.begin(), bytes.end()); });
    return copy;
}

void QtClipboard::readBytes(const std::string& mimeType,
                            const std::function<void(std::span<const std::uint8_t>)>& read) const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard's own array, shared rather than copied.
    const QByteArray bytes = data ? data->data(QString::fromStdString(mimeType)) : QByteArray();
    // read is called even when the clipboard lacks the type, then with an empty span. The span
    // points into the local array and must not be kept after read returns.
    read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size())));
}

} // namespace quillet::shell
