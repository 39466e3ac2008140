#pragma once
// One mouse message in a view's client pixels, as the view makes it from the window system's event
// and the routing hands it to the tools.

#include "platform/DcTypes.h"

namespace quillet::tools {

enum class MouseEvent { Move, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, RightDoubleClick };

// The keys held with the message and whether the left button is held after it (a LeftDown has it
// set, a LeftUp clear).
struct MouseMessage {
    MouseEvent kind = MouseEvent::Move;
    platform::Point device;
    bool shift = false;
    bool control = false;
    bool left = false;
};

} // namespace quillet::tools
