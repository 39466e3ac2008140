#pragma once
// The menu bar "DrawMenu": its popups and items in menu order, with their command numbers.

#include "shell/CommandIds.h"

#include <span>

namespace quillet::shell {

struct MenuItem {
    CommandId id;
    const char* text;
    bool separatorAfter = false;
};

struct MenuPopup {
    const char* title;
    std::span<const MenuItem> items;
};

std::span<const MenuPopup> DrawMenu();

} // namespace quillet::shell
