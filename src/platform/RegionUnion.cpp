/*
 * Unites neighbouring regions in place, halving the list each round until one is left; an empty
 * list gives an empty region.
 */
#include "platform/RegionUnion.h"

namespace quillet::platform {

QRegion UnionOfRegions(std::vector<QRegion> parts) {
    while (parts.size() > 1) {
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            parts[i / 2] = parts[i] | parts[i + 1];
        }
        // An odd last region has no partner and moves on unmerged: five regions become three, then
        // two, then one.
        if (parts.size() % 2 != 0) {
            parts[parts.size() / 2] = parts.back();
        }
        parts.resize((parts.size() + 1) / 2);
    }
    return parts.empty() ? QRegion() : std::move(parts.front());
}

} // namespace quillet::platform
