#pragma once

// The countdown arithmetic shared by the pond's red packet and the gift-item
// red packet.

namespace red_packet_time {

struct Remaining {
    double time2Expired = 0;
    double countDownTime = 0;
    bool isOverDue = false;
};

// Times in ms since 1970 (sendTime, systemTime), lengths in seconds. The
// later of the device clock and the server's clock counts as now.
Remaining remainingFrom(double sendTime, double systemTime, double countDown, double validity);

} // namespace red_packet_time
