#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

// The processors' way to the main thread: like posting on the main thread
// one notification at a time (same order, same default center), but a burst
// of events from the processor queues crosses over in one hand-over instead
// of one wake-up of the main thread per event.
class SocketIOMainThreadPoster {
public:
    static void post(std::string name, base::ObjectPtr object = nullptr,
                     std::shared_ptr<const base::Dictionary> userInfo = nullptr);
};
