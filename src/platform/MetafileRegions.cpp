// The metafile records of regions: created into the object table as the union of their scans'
// rectangles, selected as the clip, offset, and filled, painted, inverted or framed.

#include "platform/DeviceClip.h"
#include "platform/MetafilePlayback.h"

#include <QRegion>

#include <string>

namespace quillet::platform::metafile {

using model::ByteReader;

namespace {

// The head of a region: next in chain, object type, object count, size, scan count, largest
// scan, bounds. A scan is its coordinate count, top, bottom, the left and right of each of its
// rectangles, and the count again.
constexpr std::size_t kRegionHeadBytes = 22;
constexpr std::size_t kScanFixedBytes = 8;

QRegion ToQRegion(const std::vector<Rect>& rects) {
    std::vector<QRegion> parts;
    parts.reserve(rects.size());
    for (const Rect& r : rects) {
        if (!r.isEmpty()) {
            parts.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    return UnionOfRegions(std::move(parts));
}

std::vector<Rect> ToRects(const QRegion& region) {
    std::vector<Rect> rects;
    for (const QRect& q : region) {
        rects.push_back({q.left(), q.top(), q.right() + 1, q.bottom() + 1});
    }
    return rects;
}

} // namespace

bool Playback::readScans(ByteReader& in, std::size_t scans, std::vector<Rect>& rects) {
    if (scans > in.remaining() / kScanFixedBytes) {
        in.fail(std::to_string(scans) + " region scans do not fit in the record");
        return false;
    }
    for (std::size_t s = 0; s < scans && in.ok(); ++s) {
        const auto scan = rest(in);
        ByteReader peek(scan);
        const std::size_t count = peek.u16("a scan's count");
        const int top = peek.i16("a scan's top");
        const int bottom = peek.i16("a scan's bottom");
        // The count is that of the coordinates; some writers count the rectangles instead. The
        // count repeated after the scan tells which.
        const auto repeatedAt = [&](std::size_t coordinates) {
            const std::size_t at = 6 + 2 * coordinates;
            if (at + 2 > scan.size()) {
                return false;
            }
            ByteReader after(scan.subspan(at, 2));
            return after.u16("a scan's count") == count;
        };
        std::size_t coordinates = 0;
        if (count % 2 == 0 && repeatedAt(count)) {
            coordinates = count;
        } else if (repeatedAt(2 * count)) {
            coordinates = 2 * count;
        } else {
            in.fail("a region scan whose count is not repeated after it");
            return false;
        }
        m_points += coordinates;
        if (m_points > m_limits.maxPoints) {
            in.failAt(0, "more than " + std::to_string(m_limits.maxPoints) + " points in all");
            return false;
        }
        in.skip(6, "a region scan");
        for (std::size_t i = 0; i < coordinates / 2; ++i) {
            const int left = in.i16("a scan's left");
            const int right = in.i16("a scan's right");
            rects.push_back({left, top, right, bottom});
        }
        in.skip(2, "a region scan");
    }
    return in.ok();
}

Outcome Playback::createRegion(ByteReader& in) {
    in.skip(10, "the region head");
    const std::size_t scans = in.u16("the region's scan count");
    in.skip(2, "the region's largest scan");
    const Rect bounds = {in.i16("the region bounds"), in.i16("the region bounds"),
                         in.i16("the region bounds"), in.i16("the region bounds")};
    static_assert(kRegionHeadBytes == 10 + 2 + 2 + 8);
    RegionObject region;
    if (in.ok() && readScans(in, scans, region.rects) && scans == 0 && !bounds.isEmpty()) {
        region.rects.push_back(bounds); // a rectangle written without scans
    }
    return create(std::move(region), in);
}

const RegionObject* Playback::regionAt(ByteReader& in) {
    const TableEntry* entry = entryAt(in);
    const auto* region = entry != nullptr ? std::get_if<RegionObject>(entry) : nullptr;
    return region != nullptr && chargeRegion(in, *region) ? region : nullptr;
}

bool Playback::chargeRegion(ByteReader& in, const RegionObject& region) {
    // Every use of a region costs its rectangles again, two points each, so that a large region
    // used over and over stays within the work of the points limit.
    m_points += 2 * region.rects.size();
    if (m_points > m_limits.maxPoints) {
        in.failAt(0, "more than " + std::to_string(m_limits.maxPoints) + " points in all");
        return false;
    }
    return true;
}

Outcome Playback::selectClipRegion(ByteReader& in) {
    // An index that holds no region selects none, which returns to the clip the picture
    // started inside.
    const std::uint16_t index = in.u16("the region index");
    if (!in.ok()) {
        return Outcome::Played;
    }
    const RegionObject* region =
        index < m_objects.size() ? std::get_if<RegionObject>(&m_objects[index]) : nullptr;
    if (region != nullptr && !chargeRegion(in, *region)) {
        return Outcome::Played;
    }
    m_dc.selectClipRegion(region != nullptr ? &region->rects : nullptr);
    return Outcome::Played;
}

Outcome Playback::offsetClipRegion(ByteReader& in) {
    const Point by = ReadYX(in);
    if (in.ok()) {
        m_dc.offsetClip(by);
    }
    return Outcome::Played;
}

Outcome Playback::drawRegion(MetaRecord function, ByteReader& in) {
    const RegionObject* region = regionAt(in);
    if (region == nullptr) {
        return Outcome::Skipped;
    }
    if (function == MetaRecord::PaintRegion || function == MetaRecord::InvertRegion) {
        for (const Rect& r : region->rects) {
            function == MetaRecord::PaintRegion ? m_dc.fillRect(r, m_dc.brush()) : m_dc.invertRect(r);
        }
        return Outcome::Played;
    }
    const TableEntry* entry = entryAt(in);
    const Brush* brush = entry != nullptr ? std::get_if<Brush>(entry) : nullptr;
    if (brush == nullptr) {
        return Outcome::Skipped;
    }
    if (function == MetaRecord::FillRegion) {
        for (const Rect& r : region->rects) {
            m_dc.fillRect(r, *brush);
        }
        return Outcome::Played;
    }
    // The frame is the band of the given width and height inside the region's edge: what is left
    // of the region once the part that lies that far from its outside in every direction is
    // taken away.
    const int height = std::abs(in.i16("the frame height"));
    const int width = std::abs(in.i16("the frame width"));
    if (!in.ok()) {
        return Outcome::Played;
    }
    const QRegion whole = ToQRegion(region->rects);
    const QRegion inner = whole.translated(width, 0) & whole.translated(-width, 0) &
                          whole.translated(0, height) & whole.translated(0, -height);
    for (const Rect& r : ToRects(whole - inner)) {
        m_dc.fillRect(r, *brush);
    }
    return Outcome::Played;
}

} // namespace quillet::platform::metafile
