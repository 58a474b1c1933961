#pragma once

#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/base/Error.h"

namespace base {

namespace detail {
[[noreturn]] void resultAccessFailed(const Error* error);
}

// Holds either a value or the Error that prevented it.
template <class T>
class Result {
public:
    template <class U = T>
        requires(std::is_convertible_v<U &&, T> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
                 !std::is_same_v<std::remove_cvref_t<U>, Result>)
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        check();
        return std::get<0>(state_);
    }
    const T& value() const& {
        check();
        return std::get<0>(state_);
    }
    T&& value() && {
        check();
        return std::get<0>(std::move(state_));
    }
    T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // The error; only valid when !ok().
    const Error& error() const {
        if (ok()) detail::resultAccessFailed(nullptr);
        return std::get<1>(state_);
    }

private:
    void check() const {
        if (!ok()) detail::resultAccessFailed(&std::get<1>(state_));
    }

    std::variant<T, Error> state_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    static Result success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    void value() const {
        if (!ok()) detail::resultAccessFailed(&*error_);
    }
    const Error& error() const {
        if (ok()) detail::resultAccessFailed(nullptr);
        return *error_;
    }

private:
    std::optional<Error> error_;
};

} // namespace base
