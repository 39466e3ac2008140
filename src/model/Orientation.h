#pragma once
// The four elementary arrange operations and the orientation code of a symbol object: which of
// the eight symmetries of a rectangle turns the library symbol's content into the object's.

#include <cstdint>
#include <span>

namespace quillet::model {

// Each operation is a direction flag c and a flip flag f: Rotate Left (0, 0), Rotate Right
// (1, 0), Flip Horizontal (0, 1), Flip Vertical (1, 1). A rotation by c = 1 turns clockwise on
// the screen (y grows downward).
enum class ArrangeOperation : std::uint8_t { RotateLeft, RotateRight, FlipHorizontal, FlipVertical };

constexpr bool DirectionFlag(ArrangeOperation op) {
    return op == ArrangeOperation::RotateRight || op == ArrangeOperation::FlipVertical;
}
constexpr bool FlipFlag(ArrangeOperation op) {
    return op == ArrangeOperation::FlipHorizontal || op == ArrangeOperation::FlipVertical;
}

// Codes 0 to 7; a symbol object starts with 0.
inline constexpr std::uint16_t kOrientationCodes = 8;

// The code after one more operation. A stored code outside 0 to 7 counts as 0.
std::uint16_t OrientationTable(std::uint16_t code, ArrangeOperation op);

// The operations that produce the code from code 0, in order: none for 0, Flip Horizontal for 1,
// Flip Horizontal then Flip Vertical for 2, Flip Vertical for 3, Rotate Right for 4, Rotate Right
// then Flip Vertical for 5, Rotate Left for 6, Rotate Left then Flip Vertical for 7. A code outside
// 0 to 7 gives none.
std::span<const ArrangeOperation> OrientationOperations(std::uint16_t code);

} // namespace quillet::model
