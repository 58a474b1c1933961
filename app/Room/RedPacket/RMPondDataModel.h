#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// A room's red-packet pond and the pond's current red packet, from the
// pond replies and the announcement of a new pond red packet. The countdown
// and validity left are worked out locally by caculateTime().
class RMPondDataModel : public base::Object {
    QV_CLASS(RMPondDataModel, base::Object)
public:
    std::shared_ptr<base::String> sid;      // "_sid"
    std::int64_t status = 0;                 // "cd"
    std::shared_ptr<base::String> message;   // "m"
    std::int64_t pondCoins = 0;              // "pc"
    bool accessForPond = false;              // "ap"
    bool currentAccess = false;              // "ca"
    std::shared_ptr<base::String> rid;       // "id"
    bool isGrabed = false;                   // "ig"
    std::int64_t currentCoins = 0;           // "ac"
    double countDown = 0;                    // "c", seconds from the send time
    double currentSendTime = 0;              // "at", ms since 1970
    std::shared_ptr<base::String> currentSlogan; // "s"
    double systemTime = 0;                   // "ct", the server's clock, ms since 1970
    double avaliableTime = 0;                // "e", validity in seconds from the send time
    bool isPickedup = false;
    bool isOverDue = false;
    double countDownTime = 0;
    double time2Expired = 0;
    // The server clock's lead over the device's, taken when the reply was read.
    std::optional<double> serverLead;

    // Recomputes time2Expired, countDownTime and isOverDue on the server's clock.
    void caculateTime();

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    // Keeps the server's lead; always keeps the model.
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};
