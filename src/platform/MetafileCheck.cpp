/*
 * Plays metafile bytes onto a throwaway one-pixel raster and hands back the player's stop error,
 * together with its note when the caller gives a place for one.
 */
#include "platform/MetafileCheck.h"

#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <QImage>

namespace quillet::platform {

std::optional<model::ReadError> MetafilePlayFault(std::span<const std::uint8_t> bytes,
                                                  std::optional<std::string>* note) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    RasterDc dc(pixel);
    PlayResult result = PlayMetafile(bytes, dc);
    if (note != nullptr) {
        *note = std::move(result.note);
    }
    return result.stop;
}

} // namespace quillet::platform
