#pragma once

// Arithmetic on numbers that come from a server or a peer. Two flavours:
// - saturating (for values that are only shown: a count, a progress, a gap):
//   the result is clamped to the type's range instead of wrapping;
// - checked (for values that are spent or stored: a price times a count, a
//   balance): an overflow gives std::nullopt and the caller refuses the action.
// Header-only, no allocation; safe on any thread.

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace base {

template <std::integral T>
constexpr std::optional<T> checkedAdd(T a, T b) {
    T out{};
    if (__builtin_add_overflow(a, b, &out)) return std::nullopt;
    return out;
}

template <std::integral T>
constexpr std::optional<T> checkedSub(T a, T b) {
    T out{};
    if (__builtin_sub_overflow(a, b, &out)) return std::nullopt;
    return out;
}

template <std::integral T>
constexpr std::optional<T> checkedMul(T a, T b) {
    T out{};
    if (__builtin_mul_overflow(a, b, &out)) return std::nullopt;
    return out;
}

namespace detail {
template <std::integral T>
constexpr T bound(bool positive) {
    return positive ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
}  // namespace detail

template <std::integral T>
constexpr T saturatingAdd(T a, T b) {
    if (auto r = checkedAdd(a, b)) return *r;
    // Only a positive b can run past the top.
    return detail::bound<T>(b > 0);
}

template <std::integral T>
constexpr T saturatingSub(T a, T b) {
    if (auto r = checkedSub(a, b)) return *r;
    // a - b overflowed: it ran past the top when b is negative (or, for an
    // unsigned type, never: it ran below zero).
    if constexpr (std::is_signed_v<T>) return detail::bound<T>(b < 0);
    return T{0};
}

template <std::integral T>
constexpr T saturatingMul(T a, T b) {
    if (auto r = checkedMul(a, b)) return *r;
    if constexpr (std::is_signed_v<T>) return detail::bound<T>((a < 0) == (b < 0));
    return std::numeric_limits<T>::max();
}

// A value narrowed into [lo, hi]: for counts read as 64-bit that a view keeps
// in a smaller type, or that must not go below zero.
template <std::integral T>
constexpr T clampTo(T value, T lo, T hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

// Converts between integer types without wrapping: out of range gives nullopt.
template <std::integral To, std::integral From>
constexpr std::optional<To> checkedCast(From value) {
    if (!std::in_range<To>(value)) return std::nullopt;
    return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To saturatingCast(From value) {
    if (std::cmp_less(value, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
    if (std::cmp_greater(value, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
    return static_cast<To>(value);
}

// A double (a count scaled by a fraction, a time) to an integer without the
// undefined cast: truncated toward zero, clamped to the type, NaN as 0.
template <std::integral To, std::floating_point From>
constexpr To saturatingCast(From value) {
    if (!(value == value)) return To{0};
    // 2^digits is exact in any floating type; the type's maximum may not be.
    constexpr From top = static_cast<From>(std::numeric_limits<To>::max() / 2 + 1) * From{2};
    if (value >= top) return std::numeric_limits<To>::max();
    if (value <= static_cast<From>(std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
    return static_cast<To>(value);
}

// |a - b| exactly, for two values whose difference may not fit their own type
// (a span from a start to an end that a server sent).
template <std::integral T>
constexpr std::make_unsigned_t<T> distance(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return a >= b ? static_cast<U>(static_cast<U>(a) - static_cast<U>(b))
                  : static_cast<U>(static_cast<U>(b) - static_cast<U>(a));
}

}  // namespace base
