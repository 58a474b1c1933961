#include "app/Tools/Category/ObjectQVAddForNotification.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/AttachedValues.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Object.h"

namespace {

const char kObserversForNotificationKey = 0;

// The observer tokens of one object, by notification name.
class NotificationObserverTable : public base::Object {
public:
    using Tokens = std::vector<base::ObserverToken>;

    void add(std::string name, base::ObserverToken token) {
        std::lock_guard lock(mutex_);
        tokensByName_[std::move(name)].push_back(std::move(token));
    }
    // Taken out under the lock, removed outside it: a block running on
    // another thread may be adding an observer to this same object.
    Tokens take(std::string_view name) {
        std::lock_guard lock(mutex_);
        auto found = tokensByName_.find(name);
        if (found == tokensByName_.end()) return {};
        Tokens tokens = std::move(found->second);
        tokensByName_.erase(found);
        return tokens;
    }
    Tokens takeAll() {
        std::lock_guard lock(mutex_);
        Tokens all;
        for (auto& [name, tokens] : tokensByName_)
            for (auto& token : tokens) all.push_back(std::move(token));
        tokensByName_.clear();
        return all;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Tokens, std::less<>> tokensByName_;
};

std::mutex& tableCreationMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<NotificationObserverTable> observerTable(const base::Object& owner, bool create) {
    std::lock_guard lock(tableCreationMutex());
    auto existing = base::attachedValueAs<NotificationObserverTable>(owner, &kObserversForNotificationKey);
    if (existing || !create) return existing;
    auto made = std::make_shared<NotificationObserverTable>();
    base::setAttachedValue(owner, &kObserversForNotificationKey, made);
    return made;
}

void removeAll(NotificationObserverTable::Tokens tokens) {
    for (auto& token : tokens) token.remove();
}

} // namespace

void addNotifName(const base::Object& observer, std::string_view name, QVNotificationBlock block) {
    if (name.empty() || !block) return;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(name), nullptr, [block = std::move(block)](const base::Notification& n) { block(n); });
    observerTable(observer, true)->add(std::string(name), std::move(token));
}

void removeNotifName(const base::Object& observer, std::string_view name) {
    if (name.empty()) return;
    if (auto observers = observerTable(observer, false)) removeAll(observers->take(name));
}

void removeAllNotif(const base::Object& observer) {
    if (auto observers = observerTable(observer, false)) removeAll(observers->takeAll());
    base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(&observer));
}
