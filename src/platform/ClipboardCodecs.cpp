/*
 * Converts between clipboard bytes and the program's own pictures and text. Copying draws into an
 * in-memory image and encodes that as PNG; pasting goes the other way, through Qt's image reader
 * to a device bitmap. Failures come back as values: an empty vector from drawing, a filled problem
 * text from pasting.
 */
#include "platform/ClipboardCodecs.h"

#include "platform/DeviceBitmapCodec.h"
#include "platform/RasterDc.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace quillet::platform {

namespace {

// Makes a copy, so the result does not depend on how long the span's memory lives.
QByteArray Bytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::string TooLarge(int width, int height) {
    return "The picture on the clipboard is too large to paste: it is " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels, and a picture holds at most " +
           std::to_string(kMaxEncodedWidth) + " x " + std::to_string(kMaxEncodedHeight) + ".";
}

} // namespace

std::vector<std::uint8_t> DrawPng(int width, int height, Size pixelsPerInch,
                                  const std::function<void(Dc&)>& draw) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    {
        // The Dc's scope closes before the image is saved, so painting has ended by the time the
        // pixels are encoded.
        RasterDc dc(image, pixelsPerInch);
        dc.patBlt({0, 0, width + 1, height + 1}, BlitOp::Whiteness);
        draw(dc);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return {png.begin(), png.end()};
}

bool ReadsImageType(std::string_view mimeType) {
    // Compares the whole name exactly, so a type with parameters after it does not match.
    return QImageReader::supportedMimeTypes().contains(
        QByteArray(mimeType.data(), static_cast<qsizetype>(mimeType.size())));
}

PastedImage ReadPastedImage(std::span<const std::uint8_t> bytes) {
    PastedImage result;
    QByteArray data = Bytes(bytes);
    // The buffer reads from data and the reader from the buffer, so both must outlive the reader.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Some formats cannot tell their size before decoding. The size is then invalid, this check is
    // passed over, and the encoding step below has the last word.
    if (size.isValid() && (size.width() > kMaxEncodedWidth || size.height() > kMaxEncodedHeight)) {
        result.problem = TooLarge(size.width(), size.height());
        return result;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        result.problem =
            "The picture on the clipboard cannot be read (" + reader.errorString().toStdString() + ").";
        return result;
    }
    result.bitmap = EncodeDeviceBitmap(image);
    if (!result.bitmap) {
        result.problem = TooLarge(image.width(), image.height());
    }
    return result;
}

std::u32string Utf8CodePoints(std::span<const std::uint8_t> bytes) {
    // Going through UCS-4 joins surrogate pairs: U+1F600 is two units in the QString but one code
    // point in the result.
    const QList<uint> units = QString::fromUtf8(Bytes(bytes)).toUcs4();
    return {units.begin(), units.end()};
}

} // namespace quillet::platform
