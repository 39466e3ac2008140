#pragma once
// The clip of a device context in device pixels: what the clip rectangles and the selected region
// leave (none: unclipped), within the bound that a selected region stays inside (none: no bound).
// Saved and restored as a whole with the rest of a Dc's state.

#include "platform/DcTypes.h"

#include <QRegion>

#include <optional>
#include <vector>

namespace quillet::platform {

// The union of many regions, merged in pairs so that n rectangles cost n log n region
// operations rather than n squared.
QRegion UnionOfRegions(std::vector<QRegion> parts);

struct DeviceClip {
    std::optional<QRegion> clip;
    std::optional<QRegion> bound;

    void intersect(const QRegion& region);
    // unclipped: what the clip covers while there is none.
    void exclude(const QRegion& region, const QRegion& unclipped);
    // The clip in effect becomes the bound, and no clip is left within it.
    void fixBound();
    // The union of rects, mapped to device pixels by toDevice, replaces the clip (no rects:
    // nothing shows); nullptr returns to the bound.
    template <class ToDevice> void select(const std::vector<Rect>* rects, ToDevice toDevice) {
        if (rects == nullptr) {
            clip.reset();
            return;
        }
        std::vector<QRegion> parts;
        parts.reserve(rects->size());
        for (const Rect& r : *rects) {
            const Rect d = toDevice(r);
            parts.emplace_back(d.left, d.top, d.right - d.left, d.bottom - d.top);
        }
        clip = UnionOfRegions(std::move(parts));
    }
    void offset(int dx, int dy);
    // Clip and bound together; none when neither is set.
    std::optional<QRegion> effective() const;
};

} // namespace quillet::platform
