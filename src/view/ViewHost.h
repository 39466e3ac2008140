#pragma once
// What a drawing view needs of the document window that holds it: the lock question asked before
// every mouse message, the change notification, the end of an in-place text edit, and the hook
// through which mouse messages reach the tools. A drawing window and a library window implement
// it; the view holds a reference for its whole life, so the host must outlive its view.

#include "tools/MouseMessage.h"

namespace quillet::model {
class DrawObject;
}

namespace quillet::view {

class DrawingView;

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Asked before every mouse message; a locked view drops the message. A drawing window answers
    // false, a library window the read-only flag of the symbol shown.
    virtual bool isViewLocked() const = 0;
    // Called after every change of the document shown (through MarkChanged).
    virtual void documentChanged() = 0;
    // Called before a scroll command moves the view: an in-place text edit is finished first.
    virtual void endTextEdit() {}
    // A mouse message of an unlocked view, for the active tool.
    virtual void routeMouse(DrawingView& view, const tools::MouseMessage& message) {
        static_cast<void>(view);
        static_cast<void>(message);
    }
    // The Text object being edited in place, which painting skips; null when none is.
    virtual const model::DrawObject* editedTextObject() const { return nullptr; }
};

} // namespace quillet::view
