#include "app/Room/RedPacket/RedPacketTime.h"

#include <chrono>
#include <cmath>

#include "platform/base/Clock.h"

namespace red_packet_time {

namespace {

double deviceNowMs() {
    auto sinceEpoch = base::Clock::wallClockNow().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count() * 1000.0;
}

// Later than any server time in ms since 1970 a reply could carry (year 9999).
constexpr double kLatestServerTime = 253402300800000.0;

} // namespace

std::optional<double> serverLeadFrom(double systemTime) {
    if (!std::isfinite(systemTime) || systemTime <= 0 || systemTime > kLatestServerTime) return std::nullopt;
    return systemTime - deviceNowMs();
}

Remaining remainingFrom(double sendTime, double systemTime, std::optional<double> serverLead, double countDown,
                        double validity) {
    double now = deviceNowMs();
    if (serverLead) now += *serverLead;
    else if (systemTime > now) now = systemTime;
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
