#pragma once
// The union of many rectangles as one QRegion, merged in pairs so that n rectangles cost
// n log n region operations rather than n squared.

#include <QRegion>

#include <vector>

namespace quillet::platform {

QRegion UnionOfRegions(std::vector<QRegion> parts);

} // namespace quillet::platform
