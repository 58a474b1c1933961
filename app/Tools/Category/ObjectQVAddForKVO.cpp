#include "app/Tools/Category/ObjectQVAddForKVO.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/AttachedValues.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/Null.h"
#include "platform/base/PropertyObserver.h"

namespace {

const char kObserverBlocksKey = 0;

using Handler = std::function<void(const base::ObjectPtr& oldValue, const base::ObjectPtr& newValue)>;

base::ObjectPtr orNull(const base::ObjectPtr& value) { return base::isAbsent(value) ? nullptr : value; }

// Told when one key of one object was set.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void keyDidChange(const base::ObjectPtr& oldValue, const base::ObjectPtr& newValue) = 0;
};

// An object's property observer: hands each write to the listeners of its
// key, and to whatever observer the object had before.
class KeyChangeDispatcher final : public base::PropertyObserver {
public:
    explicit KeyChangeDispatcher(std::shared_ptr<base::PropertyObserver> previous) : previous_(std::move(previous)) {}

    const std::shared_ptr<base::PropertyObserver>& previous() const { return previous_; }

    void add(std::string key, std::weak_ptr<KeyListener> listener) {
        std::lock_guard lock(mutex_);
        listeners_.emplace_back(std::move(key), std::move(listener));
    }
    void remove(const KeyListener* listener) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [&](const auto& entry) {
            auto live = entry.second.lock();
            return !live || live.get() == listener;
        });
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return listeners_.empty();
    }

    void propertyWillChange(base::Object& object, std::string_view key, const base::ObjectPtr& oldValue) override {
        if (previous_) previous_->propertyWillChange(object, key, oldValue);
    }
    void propertyDidChange(base::Object& object, std::string_view key, const base::ObjectPtr& oldValue,
                           const base::ObjectPtr& newValue) override {
        if (previous_) previous_->propertyDidChange(object, key, oldValue, newValue);
        std::vector<std::shared_ptr<KeyListener>> listening;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [listenedKey, listener] : listeners_)
                if (listenedKey == key)
                    if (auto live = listener.lock()) listening.push_back(std::move(live));
        }
        for (const auto& listener : listening) listener->keyDidChange(oldValue, newValue);
    }

private:
    const std::shared_ptr<base::PropertyObserver> previous_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::weak_ptr<KeyListener>>> listeners_;
};

std::mutex& installMutex() {
    static std::mutex mutex;
    return mutex;
}

// The object's dispatcher, installed over its current observer when needed.
std::shared_ptr<KeyChangeDispatcher> dispatcherOf(const base::Object& object) {
    std::lock_guard lock(installMutex());
    auto current = base::propertyObserver(object);
    if (auto existing = std::dynamic_pointer_cast<KeyChangeDispatcher>(current)) return existing;
    auto made = std::make_shared<KeyChangeDispatcher>(std::move(current));
    base::setPropertyObserver(object, made);
    return made;
}

// Puts the object's earlier observer back once nothing listens any more.
void uninstallIfIdle(const base::Object& object) {
    std::lock_guard lock(installMutex());
    auto current = std::dynamic_pointer_cast<KeyChangeDispatcher>(base::propertyObserver(object));
    if (current && current->empty()) base::setPropertyObserver(object, current->previous());
}

// Watches the first key of a path on one object and, through a link on that
// key's value, the rest of the path.
class KeyPathLink final : public KeyListener, public std::enable_shared_from_this<KeyPathLink> {
public:
    KeyPathLink(std::string_view keyPath, Handler handler) : handler_(std::move(handler)) {
        const auto dot = keyPath.find('.');
        key_ = std::string(keyPath.substr(0, dot));
        if (dot != std::string_view::npos) rest_ = std::string(keyPath.substr(dot + 1));
    }

    void attach(const base::Object& object) {
        auto dispatcher = dispatcherOf(object);
        dispatcher->add(key_, weak_from_this());
        std::lock_guard lock(mutex_);
        dispatcher_ = dispatcher;
        if (!rest_.empty()) {
            auto value = base::valueForKey(object, key_);
            linkChild(value ? *value : nullptr);
        }
    }

    void detach() {
        std::shared_ptr<KeyPathLink> child;
        std::shared_ptr<KeyChangeDispatcher> dispatcher;
        {
            std::lock_guard lock(mutex_);
            child = std::move(child_);
            dispatcher = dispatcher_.lock();
            dispatcher_.reset();
        }
        if (dispatcher) dispatcher->remove(this);
        if (child) child->detach();
    }

    void keyDidChange(const base::ObjectPtr& oldValue, const base::ObjectPtr& newValue) override {
        if (rest_.empty()) {
            handler_(orNull(oldValue), orNull(newValue));
            return;
        }
        {
            std::lock_guard lock(mutex_);
            linkChild(newValue);
        }
        handler_(valueAtRest(oldValue), valueAtRest(newValue));
    }

private:
    base::ObjectPtr valueAtRest(const base::ObjectPtr& from) const {
        if (base::isAbsent(from)) return nullptr;
        auto value = base::valueForKeyPath(*from, rest_);
        return value ? orNull(*value) : nullptr;
    }

    // Called with mutex_ held.
    void linkChild(const base::ObjectPtr& value) {
        if (child_) child_->detach();
        child_.reset();
        if (base::isAbsent(value)) return;
        child_ = std::make_shared<KeyPathLink>(rest_, handler_);
        child_->attach(*value);
    }

    std::string key_;
    std::string rest_;
    Handler handler_;
    std::mutex mutex_;
    std::weak_ptr<KeyChangeDispatcher> dispatcher_;
    std::shared_ptr<KeyPathLink> child_;
};

// One added block with the link that feeds it.
class KVOBlockTarget {
public:
    KVOBlockTarget(const base::Object& object, std::string_view keyPath, QVKVOBlock block)
        : link_(std::make_shared<KeyPathLink>(keyPath, handlerFor(object, std::move(block)))) {
        link_->attach(object);
    }
    ~KVOBlockTarget() { link_->detach(); }
    KVOBlockTarget(const KVOBlockTarget&) = delete;
    KVOBlockTarget& operator=(const KVOBlockTarget&) = delete;

private:
    // The block gets the observed object: through a weak reference when it
    // lives in a shared pointer, so a block is never handed a dead object.
    static Handler handlerFor(const base::Object& object, QVKVOBlock block) {
        auto owned = object.self();
        if (!owned) {
            auto* raw = const_cast<base::Object*>(&object);
            return [raw, block = std::move(block)](const base::ObjectPtr& o, const base::ObjectPtr& n) { block(*raw, o, n); };
        }
        std::weak_ptr<base::Object> weak = owned;
        return [weak, block = std::move(block)](const base::ObjectPtr& o, const base::ObjectPtr& n) {
            if (auto live = weak.lock()) block(*live, o, n);
        };
    }

    std::shared_ptr<KeyPathLink> link_;
};

// The observed object's blocks by key path.
class KVOBlockTable final : public base::Object {
public:
    using Targets = std::vector<std::unique_ptr<KVOBlockTarget>>;

    void add(std::string keyPath, std::unique_ptr<KVOBlockTarget> target) {
        std::lock_guard lock(mutex_);
        targets_[std::move(keyPath)].push_back(std::move(target));
    }
    // Taken out under the lock and dropped outside it, so a block running
    // meanwhile on another thread can still reach the table.
    Targets take(std::string_view keyPath) {
        std::lock_guard lock(mutex_);
        auto found = targets_.find(keyPath);
        if (found == targets_.end()) return {};
        Targets taken = std::move(found->second);
        targets_.erase(found);
        return taken;
    }
    Targets takeAll() {
        std::lock_guard lock(mutex_);
        Targets taken;
        for (auto& [keyPath, targets] : targets_)
            for (auto& target : targets) taken.push_back(std::move(target));
        targets_.clear();
        return taken;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Targets, std::less<>> targets_;
};

std::shared_ptr<KVOBlockTable> table(const base::Object& object, bool create) {
    std::lock_guard lock(installMutex());
    auto existing = base::attachedValueAs<KVOBlockTable>(object, &kObserverBlocksKey);
    if (existing || !create) return existing;
    auto made = std::make_shared<KVOBlockTable>();
    base::setAttachedValue(object, &kObserverBlocksKey, made);
    return made;
}

} // namespace

void addObserverBlockForKeyPath(const base::Object& object, std::string_view keyPath, QVKVOBlock block) {
    if (keyPath.empty() || !block) return;
    auto target = std::make_unique<KVOBlockTarget>(object, keyPath, std::move(block));
    table(object, true)->add(std::string(keyPath), std::move(target));
}

void removeObserverBlocksForKeyPath(const base::Object& object, std::string_view keyPath) {
    if (keyPath.empty()) return;
    auto blocks = table(object, false);
    if (!blocks) return;
    blocks->take(keyPath).clear();
    uninstallIfIdle(object);
}

void removeObserverBlocks(const base::Object& object) {
    auto blocks = table(object, false);
    if (!blocks) return;
    blocks->takeAll().clear();
    uninstallIfIdle(object);
}
