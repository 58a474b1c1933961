#include "platform/base/Selector.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "platform/base/NoDestructor.h"

namespace base {
namespace {

struct SelectorTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Interned names; node-based, so the strings never move.
struct SelectorTable {
    std::shared_mutex mutex;
    std::unordered_set<std::string, SelectorTextHash, std::equal_to<>> names;
};

SelectorTable& table() {
    static NoDestructor<SelectorTable> instance;
    return *instance;
}

} // namespace

Selector Selector::named(std::string_view name) {
    if (name.empty()) return Selector();
    SelectorTable& selectors = table();
    {
        std::shared_lock lock(selectors.mutex);
        auto found = selectors.names.find(name);
        if (found != selectors.names.end()) return Selector(&*found);
    }
    std::unique_lock lock(selectors.mutex);
    return Selector(&*selectors.names.emplace(name).first);
}

std::size_t Selector::argumentCount() const {
    std::string_view text = name();
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ':'));
}

} // namespace base
