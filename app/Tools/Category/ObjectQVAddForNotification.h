#pragma once

// Block observers of default-center notifications, kept with the observing
// object and removed by name or all at once (in the observer's teardown; they
// also go when the observer itself is destroyed). A block runs on the thread
// that posts: the main thread for posts made through
// postNotificationOnMainThread. An object's observers are added and removed
// from one thread at a time.

#include <functional>
#include <string_view>

#include "platform/base/Notification.h"

namespace base {
class Object;
}

using QVNotificationBlock = std::function<void(const base::Notification& notification)>;

// Observes `name` from any sender; nothing for an empty name or block. Each
// call adds one more observer: every block added for a name runs on each post.
void addNotifName(const base::Object& observer, std::string_view name, QVNotificationBlock block);
// Stops every block added for `name`.
void removeNotifName(const base::Object& observer, std::string_view name);
// Stops every block, and every default-center observer registered under the
// object's address as owner (NotificationCenter::addObserver(owner, ...)).
void removeAllNotif(const base::Object& observer);
