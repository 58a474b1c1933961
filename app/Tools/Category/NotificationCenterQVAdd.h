#pragma once

// Posting so that observers always run on the main thread: at once when the
// caller is on it, otherwise handed over to it, in the order of the hand-overs,
// optionally waiting until the observers have run. This is how the parts of
// the app post to each other.

#include <memory>
#include <string>

#include "platform/base/Notification.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
class NotificationCenter;
} // namespace base

// On the main thread: posts on `center`. Elsewhere: hands the post to the
// main thread, which posts on the default center (as the phone platform does).
void postNotificationOnMainThread(base::NotificationCenter& center, const base::Notification& notification,
                                  bool waitUntilDone = false);

void postNotificationOnMainThreadWithName(base::NotificationCenter& center, std::string name, base::ObjectPtr object,
                                          std::shared_ptr<const base::Dictionary> userInfo = nullptr,
                                          bool waitUntilDone = false);

// The same on the default center.
void postNotificationOnMainThreadWithName(std::string name, base::ObjectPtr object = nullptr,
                                          std::shared_ptr<const base::Dictionary> userInfo = nullptr,
                                          bool waitUntilDone = false);
