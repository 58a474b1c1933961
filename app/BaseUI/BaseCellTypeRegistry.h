#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace base {
class Class;
}

// A runtime table of cell classes by integer type, keyed by the type's
// decimal text ("5", "-1"). It starts empty and only registClass fills it.
// Safe to use from any thread.
class BaseCellTypeRegistry {
public:
    // Stores the class under the type, replacing an earlier one; null removes the entry.
    void registClass(const base::Class* cls, std::int64_t type);
    // Null when the type is not registered.
    const base::Class* classForType(std::int64_t type) const;
    bool isKnownType(std::int64_t type) const { return classForType(type) != nullptr; }
    // The entries as they stand.
    std::map<std::string, const base::Class*> classDic() const;

    static std::string keyForType(std::int64_t type) { return std::to_string(type); }

private:
    mutable std::mutex mutex_;
    std::map<std::string, const base::Class*> classes_;
};
