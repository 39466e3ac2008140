#pragma once
// The frame's command handlers, one per command id. Each part of the program adds the handlers of
// its own commands; the frame runs the one a command id names, handing it the active document
// window (null when there is none).

#include "shell/CommandIds.h"

#include <functional>
#include <unordered_map>

namespace quillet::shell {

class DocumentWindow;

class CommandTable {
public:
    using Handler = std::function<void(DocumentWindow* child)>;

    // A second handler for the same id takes the first one's place.
    void add(CommandId id, Handler handler) { m_handlers[id] = std::move(handler); }
    // Runs the command's handler; false when the command has none.
    bool run(CommandId id, DocumentWindow* child) const {
        const auto it = m_handlers.find(id);
        if (it == m_handlers.end()) {
            return false;
        }
        it->second(child);
        return true;
    }

private:
    std::unordered_map<CommandId, Handler> m_handlers;
};

} // namespace quillet::shell
