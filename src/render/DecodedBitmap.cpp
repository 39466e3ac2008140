#include "render/DecodedBitmap.h"

#include "platform/DeviceBitmapCodec.h"

#include <memory>
#include <mutex>

namespace quillet::render {

namespace {

// A decoded bitmap with the description and bits it was decoded from.
struct Decoded {
    const std::uint8_t* bits;
    std::size_t size;
    std::int16_t width, height, widthBytes;
    std::uint8_t planes, bitsPerPixel;
    platform::Image image;

    bool madeFrom(const model::DeviceBitmap& b) const {
        return bits == b.bits.data() && size == b.bits.size() && width == b.width && height == b.height &&
               widthBytes == b.widthBytes && planes == b.planes && bitsPerPixel == b.bitsPerPixel;
    }
};

// Guards every bitmap's decoded cache: bitmaps are few and decoded once, so one lock is enough.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

platform::Image DecodedImage(const model::DeviceBitmap& b) {
    const std::lock_guard lock(CacheLock());
    auto cached = std::static_pointer_cast<const Decoded>(b.decodedCache.load());
    if (!cached || !cached->madeFrom(b)) {
        cached = std::make_shared<const Decoded>(Decoded{b.bits.data(), b.bits.size(), b.width, b.height,
                                                         b.widthBytes, b.planes, b.bitsPerPixel,
                                                         platform::Image(platform::DecodeDeviceBitmap(b))});
        b.decodedCache.store(cached);
    }
    return cached->image;
}

} // namespace quillet::render
