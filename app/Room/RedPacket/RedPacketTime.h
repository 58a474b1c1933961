#pragma once

// The countdown arithmetic shared by the pond's red packet and the gift-item
// red packet.

#include <optional>

namespace red_packet_time {

struct Remaining {
    double time2Expired = 0;
    double countDownTime = 0;
    bool isOverDue = false;
};

// How far the server's clock runs ahead of the device's (negative: behind),
// in ms, from a server time read just now; nothing for a missing or unusable
// time. A model keeps it from the reply it was read from.
std::optional<double> serverLeadFrom(double systemTime);

// Times in ms since 1970 (sendTime, systemTime), lengths in seconds. With the
// server's lead known, now is the server's clock, whichever way the device's
// is off; without it the later of the device clock and the server time counts.
Remaining remainingFrom(double sendTime, double systemTime, std::optional<double> serverLead, double countDown,
                        double validity);

} // namespace red_packet_time
