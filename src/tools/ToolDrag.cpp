#include "tools/Tool.h"

namespace quillet::tools {

namespace {
// One for the whole program: the mouse capture lets only one tool operation run at a time.
bool g_toolDragActive = false;
} // namespace

bool ToolDragActive() {
    return g_toolDragActive;
}

void SetToolDragActive(bool active) {
    g_toolDragActive = active;
}

} // namespace quillet::tools
