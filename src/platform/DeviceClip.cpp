/*
 * Narrows, moves and combines the clip, where an unset optional means unclipped and an empty
 * region means nothing shows.
 */
#include "platform/DeviceClip.h"

namespace quillet::platform {

void DeviceClip::intersect(const QRegion& region) {
    clip = clip ? (*clip & region) : region;
}

void DeviceClip::exclude(const QRegion& region, const QRegion& unclipped) {
    clip = (clip ? *clip : unclipped) - region;
}

void DeviceClip::fixBound() {
    if (clip) {
        bound = bound ? (*bound & *clip) : *clip;
        clip.reset();
    }
}

void DeviceClip::offset(int dx, int dy) {
    // The bound stays where it is; only the clip moves.
    if (clip) {
        clip->translate(dx, dy);
    }
}

std::optional<QRegion> DeviceClip::effective() const {
    if (clip && bound) {
        return *clip & *bound;
    }
    return clip ? clip : bound;
}

QRegion UnionOfRegions(std::vector<QRegion> parts) {
    while (parts.size() > 1) {
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            // Writing at i / 2 never overtakes the reading at i and i + 1; five parts become
            // three, then two, then one.
            parts[i / 2] = parts[i] | parts[i + 1];
        }
        if (parts.size() % 2 != 0) {
            parts[parts.size() / 2] = parts.back();
        }
        parts.resize((parts.size() + 1) / 2);
    }
    return parts.empty() ? QRegion() : std::move(parts.front());
}

} // namespace quillet::platform
