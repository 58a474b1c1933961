#include "app/NetWork/Socket/SocketIO/QVSocketIOHelper.h"

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/base/Clock.h"

namespace {

std::atomic<std::uint64_t>& counter() {
    static std::atomic<std::uint64_t> value{[] {
        auto sinceEpoch = base::Clock::wallClockNow().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    }()};
    return value;
}

} // namespace

std::string QVSocketIOHelper::getNewSocketIOSid(std::string_view eventName) {
    auto next = counter().fetch_add(1) + 1;
    std::string id(eventName);
    id += std::to_string(static_cast<long long>(next));
    return id;
}
