#pragma once
// The frame's command handlers, one per command id. Each part of the program adds the handlers of
// its own commands; the frame runs the one a command id names, handing it itself and the active
// document window (null when there is none).

#include "shell/CommandIds.h"

#include <algorithm>
#include <vector>

namespace quillet::shell {

class DocumentWindow;
class FrameWindow;

class CommandTable {
public:
    using Handler = void (*)(FrameWindow& frame, DocumentWindow* child);

    // A second handler for the same id takes the first one's place.
    void add(CommandId id, Handler handler) {
        if (Entry* entry = find(id)) {
            entry->handler = handler;
        } else {
            m_entries.push_back({id, handler});
        }
    }
    // Runs the command's handler; false when the command has none.
    bool run(CommandId id, FrameWindow& frame, DocumentWindow* child) {
        const Entry* entry = find(id);
        if (!entry) {
            return false;
        }
        entry->handler(frame, child);
        return true;
    }

private:
    struct Entry {
        CommandId id;
        Handler handler;
    };
    Entry* find(CommandId id) {
        const auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        return it == m_entries.end() ? nullptr : &*it;
    }

    std::vector<Entry> m_entries; // a few dozen: a walk is as quick as a lookup
};

} // namespace quillet::shell
