#include "platform/base/NotificationCenter.h"

#include <algorithm>
#include <utility>

#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationRegistry.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Semaphore.h"

namespace base {
namespace detail {

std::uint64_t NotificationRegistry::add(const void* owner, std::string name, const std::shared_ptr<Object>& object,
                                        Callback callback) {
    auto entry = std::make_shared<Entry>();
    entry->owner = owner;
    entry->name = std::move(name);
    entry->filtersObject = object != nullptr;
    entry->object = object;
    entry->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    entry->id = nextId_++;
    // Only the changed list is copied; the others are shared with the old table.
    auto changed = std::make_shared<Table>(*table_);
    auto& list = entry->name.empty() ? changed->anyName : changed->byName[entry->name];
    auto grown = list ? std::make_shared<Entries>(*list) : std::make_shared<Entries>();
    grown->push_back(entry);
    list = std::move(grown);
    table_ = std::move(changed);
    return entry->id;
}

void NotificationRegistry::removeWhere(const std::function<bool(const Entry&)>& doomed) {
    std::lock_guard lock(mutex_);
    auto changed = std::make_shared<Table>(*table_);
    bool any = false;
    auto prune = [&](std::shared_ptr<const Entries>& list) {
        if (std::none_of(list->begin(), list->end(), [&](const auto& entry) { return doomed(*entry); })) return;
        auto kept = std::make_shared<Entries>();
        kept->reserve(list->size());
        for (const auto& entry : *list) {
            if (doomed(*entry))
                entry->removed.store(true);
            else
                kept->push_back(entry);
        }
        list = std::move(kept);
        any = true;
    };
    prune(changed->anyName);
    for (auto it = changed->byName.begin(); it != changed->byName.end();) {
        prune(it->second);
        it = it->second->empty() ? changed->byName.erase(it) : std::next(it);
    }
    if (any) table_ = std::move(changed);
}

void NotificationRegistry::remove(std::uint64_t id) {
    removeWhere([id](const Entry& entry) { return entry.id == id; });
}

void NotificationRegistry::removeOwner(const void* owner, const std::string_view* name) {
    if (owner == nullptr) return;
    removeWhere([owner, name](const Entry& entry) { return entry.owner == owner && (!name || entry.name == *name); });
}

bool NotificationRegistry::matches(const Entry& entry, const Notification& notification) const {
    if (!entry.name.empty() && entry.name != notification.name) return false;
    if (!entry.filtersObject) return true;
    // Identity by ownership, without taking a strong reference here.
    if (entry.object.expired() || !notification.object) return false;
    return !entry.object.owner_before(notification.object) && !notification.object.owner_before(entry.object);
}

void NotificationRegistry::post(const Notification& notification) {
    std::shared_ptr<const Table> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = table_;
    }
    static const Entries kNone;
    auto found = snapshot->byName.find(notification.name);
    const Entries& named = found == snapshot->byName.end() ? kNone : *found->second;
    const Entries& any = *snapshot->anyName;
    auto deliver = [&](const Entry& entry) {
        if (!entry.removed.load() && matches(entry, notification) && entry.callback) entry.callback(notification);
    };
    // Both lists are in the order of adding (ids grow): merged by id, the
    // observers run in the order they were added.
    auto n = named.begin(), a = any.begin();
    while (n != named.end() || a != any.end()) {
        if (a == any.end() || (n != named.end() && (*n)->id < (*a)->id))
            deliver(**n++);
        else
            deliver(**a++);
    }
}

} // namespace detail

// ObserverToken

ObserverToken::ObserverToken(std::weak_ptr<detail::NotificationRegistry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

ObserverToken::~ObserverToken() {
    remove();
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        remove();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ObserverToken::remove() {
    if (id_ == 0) return;
    if (auto registry = registry_.lock()) registry->remove(id_);
    id_ = 0;
    registry_.reset();
}

// NotificationCenter

NotificationCenter::NotificationCenter() : registry_(std::make_shared<detail::NotificationRegistry>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NoDestructor<NotificationCenter> center;
    return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, const std::shared_ptr<Object>& object,
                                              Callback callback) {
    const auto id = registry_->add(nullptr, std::move(name), object, std::move(callback));
    return ObserverToken(registry_, id);
}

void NotificationCenter::addObserver(const void* owner, std::string name, const std::shared_ptr<Object>& object,
                                     Callback callback) {
    registry_->add(owner, std::move(name), object, std::move(callback));
}

void NotificationCenter::removeObserver(const void* owner) {
    registry_->removeOwner(owner, nullptr);
}

void NotificationCenter::removeObserver(const void* owner, std::string_view name) {
    registry_->removeOwner(owner, &name);
}

void NotificationCenter::post(const Notification& notification) {
    registry_->post(notification);
}

void NotificationCenter::post(std::string name, std::shared_ptr<Object> object,
                              std::shared_ptr<const Dictionary> userInfo) {
    registry_->post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

void NotificationCenter::postOnMainThread(Notification notification, bool wait) {
    if (RunLoop::isMainThread()) {
        registry_->post(notification);
        return;
    }
    Semaphore delivered;
    RunLoop::main().post([registry = registry_, notification = std::move(notification), delivered]() mutable {
        registry->post(notification);
        delivered.signal();
    });
    if (wait) delivered.wait();
}

void NotificationCenter::postOnMainThread(std::string name, std::shared_ptr<Object> object,
                                          std::shared_ptr<const Dictionary> userInfo, bool wait) {
    postOnMainThread(Notification{std::move(name), std::move(object), std::move(userInfo)}, wait);
}

} // namespace base
