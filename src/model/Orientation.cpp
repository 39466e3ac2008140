/*
 * Answers from two constant tables that must agree: replaying a row of kSequences through kTable
 * from code 0 has to end at that row's index.
 */
#include "model/Orientation.h"

#include <array>

namespace quillet::model {

namespace {

using Op = ArrangeOperation;

// Row: the present code; columns in the order of ArrangeOperation.
constexpr std::array<std::array<std::uint16_t, 4>, kOrientationCodes> kTable{{
    // Rotate Left, Rotate Right, Flip Horizontal, Flip Vertical
    {6, 4, 1, 3},
    {7, 5, 0, 2},
    {4, 6, 3, 1},
    {5, 7, 2, 0},
    {0, 2, 7, 5},
    {1, 3, 6, 4},
    {2, 0, 5, 7},
    {3, 1, 4, 6},
}};

// Slots past count hold RotateLeft, the zero value, so only count tells which operations are real.
struct Sequence {
    std::array<Op, 2> ops;
    std::size_t count;
};

// Row 5, replayed in kTable: Rotate Right takes 0 to 4, then Flip Vertical takes 4 to 5.
constexpr std::array<Sequence, kOrientationCodes> kSequences{{
    {{}, 0},
    {{Op::FlipHorizontal}, 1},
    {{Op::FlipHorizontal, Op::FlipVertical}, 2},
    {{Op::FlipVertical}, 1},
    {{Op::RotateRight}, 1},
    {{Op::RotateRight, Op::FlipVertical}, 2},
    {{Op::RotateLeft}, 1},
    {{Op::RotateLeft, Op::FlipVertical}, 2},
}};

} // namespace

std::uint16_t OrientationTable(std::uint16_t code, ArrangeOperation op) {
    return kTable[code < kOrientationCodes ? code : 0][static_cast<std::size_t>(op)];
}

std::span<const ArrangeOperation> OrientationOperations(std::uint16_t code) {
    if (code >= kOrientationCodes) {
        return {};
    }
    const Sequence& s = kSequences[code];
    return {s.ops.data(), s.count};
}

} // namespace quillet::model
