#include "app/NetWork/Socket/SocketIO/SocketIOMainThreadPoster.h"

#include <deque>
#include <mutex>

#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

namespace {

struct Pending {
    std::mutex mutex;
    std::deque<base::Notification> notifications;
    bool drainScheduled = false;
};

Pending& pending() {
    static base::NoDestructor<Pending> instance;
    return *instance;
}

// On the main thread: posts everything handed over so far, in order.
void drain() {
    auto& shared = pending();
    for (;;) {
        std::deque<base::Notification> batch;
        {
            std::lock_guard lock(shared.mutex);
            if (shared.notifications.empty()) {
                shared.drainScheduled = false;
                return;
            }
            batch.swap(shared.notifications);
        }
        for (auto& notification : batch) base::NotificationCenter::defaultCenter().post(notification);
    }
}

} // namespace

void SocketIOMainThreadPoster::post(std::string name, base::ObjectPtr object,
                                    std::shared_ptr<const base::Dictionary> userInfo) {
    auto& shared = pending();
    bool schedule = false;
    {
        std::lock_guard lock(shared.mutex);
        shared.notifications.push_back(base::Notification{std::move(name), std::move(object), std::move(userInfo)});
        if (!shared.drainScheduled) shared.drainScheduled = schedule = true;
    }
    if (base::RunLoop::isMainThread()) {
        // Earlier hand-overs first, then this one, at once.
        drain();
        return;
    }
    if (schedule) base::DispatchQueue::main().async(drain);
}
