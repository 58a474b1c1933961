#include "app/Room/Message/ObjectRMMessage.h"

#include <map>
#include <mutex>
#include <string>

#include "app/Room/Message/RMMessage.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/NotificationCenter.h"

namespace {

const char kMessageSubscriptionsKey = 0;

// The subscriber's observer tokens by message name.
class MessageSubscriptions : public base::Object {
public:
    using Tokens = std::vector<base::ObserverToken>;

    void add(std::string name, base::ObserverToken token) {
        std::lock_guard lock(mutex_);
        byName_[std::move(name)].push_back(std::move(token));
    }
    // Removed outside the lock: a block may be subscribing meanwhile.
    Tokens take(std::string_view name) {
        std::lock_guard lock(mutex_);
        auto found = byName_.find(name);
        if (found == byName_.end()) return {};
        Tokens tokens = std::move(found->second);
        byName_.erase(found);
        return tokens;
    }
    Tokens takeAll() {
        std::lock_guard lock(mutex_);
        Tokens all;
        for (auto& [name, tokens] : byName_)
            for (auto& token : tokens) all.push_back(std::move(token));
        byName_.clear();
        return all;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Tokens, std::less<>> byName_;
};

std::shared_ptr<MessageSubscriptions> subscriptions(const base::Object& subscriber, bool create) {
    static std::mutex creation;
    std::lock_guard lock(creation);
    auto existing = base::attachedValueAs<MessageSubscriptions>(subscriber, &kMessageSubscriptionsKey);
    if (existing || !create) return existing;
    auto made = std::make_shared<MessageSubscriptions>();
    base::setAttachedValue(subscriber, &kMessageSubscriptionsKey, made);
    return made;
}

void removeTokens(MessageSubscriptions::Tokens tokens) {
    for (auto& token : tokens) token.remove();
}

} // namespace

void addMessageName(const base::Object& subscriber, std::string_view name, RMMessageBlock block) {
    if (name.empty() || !block) return;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(name), nullptr, [block = std::move(block)](const base::Notification& notification) {
            block(std::dynamic_pointer_cast<RMMessage>(notification.object));
        });
    subscriptions(subscriber, true)->add(std::string(name), std::move(token));
}

void addMessageNames(const base::Object& subscriber, const std::vector<std::string_view>& names, const RMMessageBlock& block) {
    for (auto name : names) addMessageName(subscriber, name, block);
}

void removeMessageName(const base::Object& subscriber, std::string_view name) {
    if (auto table = subscriptions(subscriber, false)) removeTokens(table->take(name));
}

void removeMessageNames(const base::Object& subscriber, const std::vector<std::string_view>& names) {
    for (auto name : names) removeMessageName(subscriber, name);
}

void removeAllMessages(const base::Object& subscriber) {
    if (auto table = subscriptions(subscriber, false)) removeTokens(table->takeAll());
}
