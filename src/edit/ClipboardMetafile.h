#pragma once
// The clipboard's metafile picture: the MIME types it is offered under, the 8-byte picture
// description (mapping mode, x extent, y extent, handle word) that travels with it, the recorder
// Copy uses, and the size a pasted picture takes on the display.

#include "edit/Clipboard.h"
#include "model/Expected.h"
#include "model/GeometryBlocks.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::edit {

inline constexpr std::string_view kWmfMimeType = "image/x-wmf";
inline constexpr std::string_view kOfficeWmfMimeType =
    "application/x-openoffice-wmf;windows_formatname=\"Image WMF\"";
inline constexpr std::string_view kPictureDescriptionMimeType = "application/x-quillet-metafilepict";

inline constexpr std::int16_t kMapModeIsotropic = 7;
inline constexpr std::int16_t kMapModeAnisotropic = 8;

struct PictureDescription {
    std::int16_t mappingMode = kMapModeAnisotropic;
    std::int16_t xExt = 0;
    std::int16_t yExt = 0;
};

// The description as its 8 little-endian bytes, the handle word 0.
std::vector<std::uint8_t> PictureDescriptionBytes(const PictureDescription& description);
// The description in 8 bytes; none when there are fewer.
std::optional<PictureDescription> ReadPictureDescription(std::span<const std::uint8_t> bytes);

// The display a pasted picture is sized for: its size in pixels and its pixels per inch, from
// which its size in millimetres follows.
struct DisplayMetrics {
    int widthPixels = 1024;
    int heightPixels = 768;
    int pixelsPerInchX = 96;
    int pixelsPerInchY = 96;
};

// The picture's size in display pixels by its mapping mode and extents: other modes than the
// isotropic and anisotropic ones give the extents themselves; an x extent of 0 gives 100 × 100;
// a positive one is a size in 0.01 mm; a negative one an aspect ratio, given the largest whole
// multiple of it that fits a quarter of the display's width and height (at least one).
struct PixelSize {
    int width = 0;
    int height = 0;
};
PixelSize PictureSizeOnDisplay(const PictureDescription& description, const DisplayMetrics& display);

// A metafile from the clipboard, checked: its header read and its records played through to
// the end within the player's bounds. A placeable header gives the description (anisotropic,
// its bounding box at its units per inch in 0.01 mm) and is taken off the stored bits, its box
// written into them as the window. Or why it cannot be pasted, as a sentence for the user.
struct CheckedMetafile {
    std::vector<std::uint8_t> bits;
    std::optional<PictureDescription> placeableSize;
    std::optional<std::string> note; // what to tell the user once it is pasted
};
model::Expected<CheckedMetafile, std::string> CheckPastedMetafile(std::span<const std::uint8_t> bytes);

// Records the selection with a metafile Dc at the display's resolution and offers the
// description, the metafile and the metafile again under the office type; nothing when the
// picture cannot be recorded.
class MetafilePictureRecorder final : public PictureRecorder {
public:
    std::vector<ClipboardFormat> record(const render::RenderContext& context, int offX, int offY, int width,
                                        int height) override;
};

} // namespace quillet::edit
