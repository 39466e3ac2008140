#pragma once
// The wait cursor for the length of a file or clipboard operation.

#include <QCursor>
#include <QGuiApplication>

namespace quillet::shell {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace quillet::shell
