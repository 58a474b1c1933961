#pragma once

// Subscriptions to room messages by name, kept with the subscribing object:
// each block runs on the main thread with the message. Subscribers remove
// theirs in their teardown (they also go when the subscriber is destroyed).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace base {
class Object;
}
class RMMessage;

using RMMessageBlock = std::function<void(const std::shared_ptr<RMMessage>& message)>;

// Nothing for an empty name or block; each call adds one more block.
void addMessageName(const base::Object& subscriber, std::string_view name, RMMessageBlock block);
void addMessageNames(const base::Object& subscriber, const std::vector<std::string_view>& names, const RMMessageBlock& block);
void removeMessageName(const base::Object& subscriber, std::string_view name);
void removeMessageNames(const base::Object& subscriber, const std::vector<std::string_view>& names);
// Only the message subscriptions; the subscriber's other observations stay.
void removeAllMessages(const base::Object& subscriber);
