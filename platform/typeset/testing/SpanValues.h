#pragma once

#include <span>
#include <type_traits>
#include <vector>

namespace typeset::testing {

// A run's glyph data as values, to compare and print in expectations.
template <class T>
std::vector<std::remove_cv_t<T>> valuesOf(std::span<T> view) {
    return {view.begin(), view.end()};
}

} // namespace typeset::testing
