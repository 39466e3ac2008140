#include "platform/MetafileCheck.h"

#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QImage>

namespace quillet::platform {

std::optional<model::ReadError> MetafilePlayFault(std::span<const std::uint8_t> bytes) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    RasterDc dc(pixel);
    return PlayMetafile(bytes, dc).stop;
}

} // namespace quillet::platform
