#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace base {

// A method name, interned: two selectors of the same text are the same
// pointer, so comparing them is cheap. The default selector is the null one.
class Selector {
public:
    Selector() = default;
    // The selector of this text; the empty text gives the null selector.
    static Selector named(std::string_view name);

    bool isNull() const { return name_ == nullptr; }
    explicit operator bool() const { return !isNull(); }
    // The text; empty for the null selector.
    std::string_view name() const { return name_ ? std::string_view(*name_) : std::string_view(); }
    // Number of arguments the text names (its colons).
    std::size_t argumentCount() const;

    bool operator==(const Selector&) const = default;

private:
    explicit Selector(const std::string* name) : name_(name) {}
    const std::string* name_ = nullptr;
    friend struct std::hash<Selector>;
};

} // namespace base

template <>
struct std::hash<base::Selector> {
    std::size_t operator()(const base::Selector& selector) const { return std::hash<const void*>{}(selector.name_); }
};
