#pragma once
// The drawing grid: 90 LogicalUnits (1/16 inch). A coordinate snaps to the nearest multiple, a
// point halfway rounding up: (v + 45) / 90 × 90, the division truncating toward zero. Mouse points
// are clamped to the page first and so never negative; an in-place text box may be dragged past
// the page's left or top edge, and there a coordinate from −45 to −134 snaps to 0, −135 to −224 to
// −90, and so on.

namespace quillet::tools {

inline constexpr int kGridStep = 90;

constexpr int SnapToGrid(int v) {
    return (v + kGridStep / 2) / kGridStep * kGridStep;
}

} // namespace quillet::tools
