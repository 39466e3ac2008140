#pragma once
// What an operation that can fail, and says why, returns; like every result here it is true when
// the operation succeeded. Expected<T, E> holds the value or the error that prevented it;
// Expected<void, E> is a status: nothing on success, or the error. The error type defaults to
// ReadError (model/ReadError.h), which readers report.

#include <optional>
#include <utility>
#include <variant>

namespace quillet::model {

struct ReadError;

template <class T, class E = ReadError> class [[nodiscard]] Expected {
public:
    Expected(T value) : m_state(std::move(value)) {}
    Expected(E error) : m_state(std::move(error)) {}
    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    T&& take() { return std::get<T>(std::move(m_state)); }
    // The error; only when not ok().
    const E& error() const { return std::get<E>(m_state); }

private:
    std::variant<T, E> m_state;
};

template <class E> class [[nodiscard]] Expected<void, E> {
public:
    // Success.
    Expected() = default;
    Expected(E error) : m_error(std::move(error)) {}
    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    // The error; only when not ok().
    const E& error() const { return *m_error; }

private:
    std::optional<E> m_error;
};

} // namespace quillet::model
