#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Notification.h"
#include "platform/base/ObserverToken.h"

namespace base {

namespace detail {
class NotificationRegistry;
}

// Delivers notifications by name to observers. post() calls the matching
// observers on the posting thread, in the order they were added; observers
// added during a post wait for the next one, and an observer removed during a
// post is not called afterwards. An observer whose callback captures its
// owner captures it weakly.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // An empty name matches every name; a non-null `object` only
    // notifications sent by that object (compared by identity, held weakly:
    // once it is gone the observer matches nothing).
    [[nodiscard]] ObserverToken addObserver(std::string name, const std::shared_ptr<Object>& object, Callback callback);
    // Registered under `owner` (usually `this`), removed by removeObserver.
    void addObserver(const void* owner, std::string name, const std::shared_ptr<Object>& object, Callback callback);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, std::string_view name);

    void post(const Notification& notification);
    void post(std::string name, std::shared_ptr<Object> object = nullptr,
              std::shared_ptr<const Dictionary> userInfo = nullptr);

    // On the main thread: posts at once. Elsewhere: hands the post to the main
    // run loop, after the earlier ones from this thread; with `wait`, returns
    // once the observers have run.
    void postOnMainThread(Notification notification, bool wait = false);
    void postOnMainThread(std::string name, std::shared_ptr<Object> object = nullptr,
                          std::shared_ptr<const Dictionary> userInfo = nullptr, bool wait = false);

private:
    std::shared_ptr<detail::NotificationRegistry> registry_;
};

} // namespace base
