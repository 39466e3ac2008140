#pragma once
// What a drawing view needs of the document window that holds it: the lock question asked before
// every mouse message and the change notification. A drawing window and a library window implement
// it; the view holds a reference for its whole life, so the host must outlive its view.

namespace quillet::view {

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Asked before every mouse message; a locked view drops the message. A drawing window answers
    // false, a library window the read-only flag of the symbol shown.
    virtual bool isViewLocked() const = 0;
    // Called after every change of the document shown (through MarkChanged).
    virtual void documentChanged() = 0;
};

} // namespace quillet::view
