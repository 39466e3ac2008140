#pragma once
// A line of text drawn once and kept as the pixels it sets, so that later drawings of the same
// bytes in the same font at the same device size paint those pixels instead of shaping the text
// again. The pixels are the ones QPainter sets for the string drawn whole at a whole-pixel pen
// position with the realised (aliased) font, decorations included: aliased text moved by whole
// pixels sets the same pixels moved, so painting them at another position is exact. A prepared
// text is never changed once made, and may be drawn by several threads at once.
//
// Made only where the kept pixels fit a bounded mask (kMaxMaskPixels) and lie wholly inside it
// with a margin to spare; otherwise prepare() gives null and the text is drawn as it comes.

#include "platform/DcTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::platform {

class SpanPainter;
struct Paint;
struct RealisedFont;

// The font a raster Dc realises for its selected font: the request and the device sizes.
struct DeviceFontRequest {
    Font font;
    int height = 0;
    int width = 0;
    friend bool operator==(const DeviceFontRequest&, const DeviceFontRequest&) = default;
};

class PreparedText {
public:
    // Masks larger than this (in pixels, margins included) are not kept.
    static constexpr long long kMaxMaskPixels = 1 << 22;

    // Where texts are drawn to be kept: made by the first prepare() given an empty one, kept
    // by the caller for the next (its painter stays open), used by one thread at a time.
    struct Scratch;
    struct ScratchDeleter {
        void operator()(Scratch* scratch) const;
    };
    using ScratchPtr = std::unique_ptr<Scratch, ScratchDeleter>;

    // string drawn in realised (the font request names it) with its pen at (0, 0) on the
    // baseline; width is the text's advance, which sizes the mask. Null when it cannot be kept.
    static std::shared_ptr<const PreparedText> prepare(ScratchPtr& scratch, const DeviceFontRequest& request,
                                                       const RealisedFont& realised, std::string_view bytes,
                                                       const QString& string, int width);

    // Whether this is bytes in the font request, so that drawing it draws what they would.
    bool matches(const DeviceFontRequest& request, std::string_view bytes) const {
        return bytes == m_bytes && request == m_request;
    }
    // Paints the kept pixels with the pen at (x, baseline), through the painter's clip.
    void paint(SpanPainter& spans, int x, int baseline, const Paint& paint) const;

private:
    PreparedText() = default;

    DeviceFontRequest m_request;
    std::string m_bytes;
    // The mask: m_rows rows of m_wordsPerRow 64-bit words, bit i of word w standing for the
    // pixel m_left + 64 w + i of the row m_top + row, relative to the pen position.
    int m_left = 0;
    int m_top = 0;
    int m_rows = 0;
    int m_wordsPerRow = 0;
    std::vector<std::uint64_t> m_bits;
};

} // namespace quillet::platform
