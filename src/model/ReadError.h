#pragma once
// How readers report bad input: what was wrong and at which byte offset.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quillet::model {

struct ReadError {
    std::size_t offset = 0;
    std::string message;
    // "byte 17790: <message>"
    std::string toString() const;
};

// A value or the error that prevented it.
template <class T> class Expected {
public:
    Expected(T value) : m_state(std::move(value)) {}
    Expected(ReadError error) : m_state(std::move(error)) {}
    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    T&& take() { return std::get<T>(std::move(m_state)); }
    const ReadError& error() const { return std::get<ReadError>(m_state); }

private:
    std::variant<T, ReadError> m_state;
};

// Success, or the error.
using ReadStatus = std::optional<ReadError>;

} // namespace quillet::model
