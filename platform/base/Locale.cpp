#include "platform/base/Locale.h"

#include <mutex>
#include <utility>

#include "platform/base/NoDestructor.h"

namespace base {
namespace {

constexpr const char* kDefaultLocale = "zh_CN";

struct CurrentLocale {
    std::mutex mutex;
    std::string identifier = kDefaultLocale;
};

CurrentLocale& currentLocale() {
    static NoDestructor<CurrentLocale> instance;
    return *instance;
}

} // namespace

std::string currentLocaleIdentifier() {
    auto& current = currentLocale();
    std::lock_guard lock(current.mutex);
    return current.identifier;
}

void setCurrentLocaleIdentifier(std::string identifier) {
    auto& current = currentLocale();
    std::lock_guard lock(current.mutex);
    current.identifier = identifier.empty() ? kDefaultLocale : std::move(identifier);
}

} // namespace base
