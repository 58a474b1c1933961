#include "platform/base/InternedString.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/NoDestructor.h"

namespace base {

namespace {

struct Table {
    std::mutex mutex;
    // Keyed by a view of the String's own text: it never moves or goes.
    std::unordered_map<std::string_view, std::shared_ptr<String>> strings;
};

} // namespace

std::shared_ptr<String> internedString(std::string_view text) {
    if (text.size() > kInternedStringMaxBytes) return nullptr;
    static NoDestructor<Table> table;
    std::lock_guard lock(table->mutex);
    auto found = table->strings.find(text);
    if (found == table->strings.end()) {
        if (table->strings.size() >= kInternedStringMaxCount) return nullptr;
        auto owner = String::make(text);
        found = table->strings.emplace(owner->view(), owner).first;
    }
    return uncountedPointer(found->second);
}

std::shared_ptr<String> internedOrNewString(std::string_view text) {
    auto interned = internedString(text);
    return interned ? interned : String::make(text);
}

} // namespace base
