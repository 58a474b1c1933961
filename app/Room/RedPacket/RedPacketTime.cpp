#include "app/Room/RedPacket/RedPacketTime.h"

#include <chrono>
#include <cmath>

#include "platform/base/Clock.h"

namespace red_packet_time {

Remaining remainingFrom(double sendTime, double systemTime, double countDown, double validity) {
    auto sinceEpoch = base::Clock::wallClockNow().time_since_epoch();
    double now = std::chrono::duration<double>(sinceEpoch).count() * 1000.0;
    if (systemTime > now) now = systemTime;
    double elapsed = (now - sendTime) / 1000.0;
    Remaining remaining;
    remaining.time2Expired = validity - elapsed;
    double left = std::trunc(countDown - elapsed);
    if (left > countDown) left = std::trunc(countDown);
    remaining.countDownTime = left;
    remaining.isOverDue = remaining.time2Expired <= 0;
    return remaining;
}

} // namespace red_packet_time
