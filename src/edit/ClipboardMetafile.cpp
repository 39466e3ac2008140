// The clipboard's metafile picture: recorded for Copy, checked and sized for Paste.
#include "edit/ClipboardMetafile.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/ReadError.h"
#include "platform/MetafileCheck.h"
#include "platform/MetafileDc.h"
#include "platform/MetafilePlayer.h"
#include "platform/MetafileRecords.h"
#include "render/ObjectRenderer.h"

#include <algorithm>
#include <limits>

namespace quillet::edit {

namespace {

// Four 16-bit words: the mapping mode, the two extents and a word written as zero.
constexpr std::size_t kDescriptionBytes = 8;
// The placeable header sits in front of the standard metafile and is cut off before the bits are
// kept.
constexpr std::size_t kPlaceableHeaderBytes = 22;

// The display's size in millimetres, truncated, as its pixels and pixels per inch give it.
int Millimetres(int pixels, int pixelsPerInch) {
    // The factor 254 / 10 is the 25.4 millimetres of an inch in whole numbers. 1024 pixels at 96
    // per inch give 260096 / 960, truncated to 270. The resolution must not be zero.
    return static_cast<int>(std::int64_t{pixels} * 254 / (std::int64_t{pixelsPerInch} * 10));
}

// Window extents in a metafile and the extents of a description are signed 16-bit values, so sizes
// are tested here before they are narrowed.
bool InInt16(std::int64_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// Writes the lowest byte first, as metafiles store their numbers. The four bytes from at must
// already exist; nothing is appended.
void PatchU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// A placeable metafile leaves its window to the bounding box; without that header the box goes
// into the metafile itself, as SetWindowOrg and SetWindowExt records before the first record
// (the metafile's own, if it has them, still override them), the header's sizes grown to match.
std::vector<std::uint8_t> WithWindowOfBox(std::span<const std::uint8_t> standard, const platform::Rect& box) {
    // A record's length counts 16-bit words: two for the length itself, one for the function and
    // two for the parameters.
    constexpr std::uint32_t kRecordWords = 5;
    std::vector<std::uint8_t> out(standard.begin(), standard.begin() + platform::kMetafileHeaderBytes);
    model::ByteWriter records(out);
    // Metafile records store their parameters in reverse order, so y is written before x.
    const auto record = [&](platform::MetaRecord function, int y, int x) {
        records.u32(kRecordWords);
        records.u16(static_cast<std::uint16_t>(function));
        records.i16(static_cast<std::int16_t>(y));
        records.i16(static_cast<std::int16_t>(x));
    };
    record(platform::MetaRecord::SetWindowOrg, box.top, box.left);
    record(platform::MetaRecord::SetWindowExt, box.bottom - box.top, box.right - box.left);
    out.insert(out.end(), standard.begin() + platform::kMetafileHeaderBytes, standard.end());
    // Byte 6 of the header holds the whole metafile's size in words and byte 12 that of its
    // largest record. A size of 100 becomes 110 for the two new records, and a largest record of 3
    // becomes 5.
    PatchU32(out, 6, U32At(out, 6) + 2 * kRecordWords);
    PatchU32(out, 12, std::max(U32At(out, 12), kRecordWords));
    return out;
}

} // namespace

std::vector<std::uint8_t> PictureDescriptionBytes(const PictureDescription& description) {
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    out.i16(description.mappingMode);
    out.i16(description.xExt);
    out.i16(description.yExt);
    out.u16(0);
    return bytes;
}

std::optional<PictureDescription> ReadPictureDescription(std::span<const std::uint8_t> bytes) {
    // Checking the length first keeps the three reads within the data. Longer input is accepted,
    // and the fourth word is not looked at.
    if (bytes.size() < kDescriptionBytes) {
        return std::nullopt;
    }
    model::ByteReader in(bytes);
    PictureDescription d;
    d.mappingMode = in.i16("the mapping mode");
    d.xExt = in.i16("the x extent");
    d.yExt = in.i16("the y extent");
    return d;
}

// Turns a description into pixels by its mapping mode and the sign of its extents. Outside the two
// scalable modes the extents are returned unchanged; within them a positive x means a size in
// hundredths of a millimetre, zero means no size, and a negative x means only a ratio.
PixelSize PictureSizeOnDisplay(const PictureDescription& d, const DisplayMetrics& display) {
    // Raising the display's measures to at least 1 keeps the divisions below from dividing by
    // zero.
    const std::int64_t horzRes = std::max(1, display.widthPixels);
    const std::int64_t vertRes = std::max(1, display.heightPixels);
    const std::int64_t horzSize = std::max(1, Millimetres(display.widthPixels, display.pixelsPerInchX));
    const std::int64_t vertSize = std::max(1, Millimetres(display.heightPixels, display.pixelsPerInchY));
    const std::int64_t x = d.xExt;
    const std::int64_t y = d.yExt;
    if (d.mappingMode != kMapModeIsotropic && d.mappingMode != kMapModeAnisotropic) {
        return {d.xExt, d.yExt};
    }
    if (x == 0) {
        return {100, 100};
    }
    if (x > 0) {
        // On a display 1024 pixels and 270 millimetres wide, an extent of 2540 gives 1024 × 2540 /
        // 270 / 100, which truncates to 96 pixels.
        return {static_cast<int>(horzRes * x / horzSize / 100),
                static_cast<int>(vertRes * y / vertSize / 100)};
    }
    if (y >= 0) {
        return {0, 0}; // a ratio needs both extents negative
    }
    // Finds the largest whole factor that keeps the ratio within a quarter of the display each
    // way. For extents of -200 and -100 on 1024 × 768 pixels at 96 per inch, the factors are 33
    // and 50; the smaller gives a picture of 250 × 124 pixels.
    const std::int64_t sx = (horzRes / 4 * horzSize * 100 / horzRes) / -x;
    const std::int64_t sy = (vertRes / 4 * vertSize * 100 / vertRes) / -y;
    // A ratio larger than a quarter of the display still gets its own size once.
    const std::int64_t s = std::max<std::int64_t>(1, std::min(sx, sy));
    return {static_cast<int>(s * -x * horzRes / horzSize / 100),
            static_cast<int>(s * -y * vertRes / vertSize / 100)};
}

// Tests the header, then the records, and only then builds the bits to keep. Metafiles without a
// placeable header are copied unchanged and get no placeableSize. Each refusal is a full sentence
// for the user.
model::Expected<CheckedMetafile, std::string> CheckPastedMetafile(std::span<const std::uint8_t> bytes) {
    auto header = platform::ReadMetafileHeader(bytes);
    if (!header.ok()) {
        return "The metafile picture on the clipboard is damaged (" + header.error().toString() + ").";
    }
    std::optional<std::string> note;
    if (const auto fault = platform::MetafilePlayFault(bytes, &note)) {
        return "The metafile picture on the clipboard is damaged (" + fault->toString() + ").";
    }
    CheckedMetafile checked;
    checked.note = std::move(note);
    const auto& placeable = header.value().placeable;
    if (!placeable) {
        checked.bits.assign(bytes.begin(), bytes.end());
    } else {
        const platform::Rect& box = placeable->boundingBox;
        // The subtraction is done in 64 bits so that it cannot wrap. A box from -20000 to 20000 is
        // 40000 wide, more than the 32767 a window extent can hold, and is refused.
        if (!InInt16(std::int64_t{box.right} - box.left) || !InInt16(std::int64_t{box.bottom} - box.top)) {
            return std::string("The metafile picture on the clipboard is damaged: its placeable header's "
                               "bounding box is larger than a metafile can hold.");
        }
        checked.bits = WithWindowOfBox(bytes.subspan(kPlaceableHeaderBytes), box);
        const std::int64_t upi = placeable->unitsPerInch;
        if (upi == 0) {
            return std::string(
                "The metafile picture on the clipboard is damaged: its placeable header gives 0 "
                "units per inch.");
        }
        // 2540 hundredths of a millimetre to the inch.
        const std::int64_t w = (std::int64_t{box.right} - box.left) * 2540 / upi;
        const std::int64_t h = (std::int64_t{box.bottom} - box.top) * 2540 / upi;
        // A box that is empty, inverted or too large in these units only leaves the size unset;
        // the metafile itself is still accepted.
        if (w > 0 && h > 0 && InInt16(w) && InInt16(h)) {
            checked.placeableSize = PictureDescription{kMapModeAnisotropic, static_cast<std::int16_t>(w),
                                                       static_cast<std::int16_t>(h)};
        }
    }
    return checked;
}

std::vector<ClipboardFormat> MetafilePictureRecorder::record(const render::RenderContext& context, int offX,
                                                             int offY, int width, int height) {
    // The upper limit also guarantees that the negated sizes written into the description below
    // fit in 16 bits.
    if (width <= 0 || height <= 0 || !InInt16(width) || !InInt16(height)) {
        return {};
    }
    const auto& m = context.mapping;
    platform::MetafileDc dc({m.screenPixelsPerInchX, m.screenPixelsPerInchY});
    dc.setMapMode(platform::MapMode::Anisotropic);
    // With a window as large as the picture, one unit of the recording is one display pixel.
    dc.setWindowExtent({width, height});
    // The device's viewport is the picture's size while recording, so that text is measured at
    // the size it is drawn; it is not written, since the player sets its own to place the picture.
    dc.BasicDc::setViewportExtent({width, height});
    render::DrawObjectList(context, dc, false, offX, offY, context.document.objects);
    auto bytes = dc.finish();
    // A recording that fails offers no picture, and Copy goes on with its other formats.
    if (!bytes.ok()) {
        return {};
    }
    // Negative extents state only a ratio, so PictureSizeOnDisplay chooses the size afresh when
    // such a description is pasted.
    const PictureDescription description{kMapModeAnisotropic, static_cast<std::int16_t>(-width),
                                         static_cast<std::int16_t>(-height)};
    std::vector<ClipboardFormat> formats;
    formats.push_back({std::string(kPictureDescriptionMimeType), PictureDescriptionBytes(description)});
    // The same bytes go out under two MIME types. The copy has to be made before take hands the
    // bytes over to the last format.
    formats.push_back({std::string(kWmfMimeType), bytes.value()});
    formats.push_back({std::string(kOfficeWmfMimeType), bytes.take()});
    return formats;
}

} // namespace quillet::edit
