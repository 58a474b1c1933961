#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// A red packet bought as a gift item: "PLURedpackInfo", the elements of
// "PLURedpackData" and the one a room message carries as its redEnvelope.
class RMPLURedPackModel : public base::Object {
    QV_CLASS(RMPLURedPackModel, base::Object)
public:
    std::shared_ptr<base::String> rid;        // "id"
    std::shared_ptr<base::String> userId;     // "aui"
    std::shared_ptr<base::String> userNick;   // "aun"
    std::shared_ptr<base::String> userAvatar; // "aua", completed to a full address
    std::int64_t userType = 0;                // "aut"
    bool isGrab = false;                      // "ig"
    std::int64_t restCoins = 0;               // "rc"
    std::int64_t coins = 0;                   // "ac"
    double countDown = 0;                     // "c"
    double expiredTime = 0;                   // "e"
    double sendTime = 0;                      // "at", ms since 1970
    double systemTime = 0;                    // "ct", ms since 1970
    std::shared_ptr<base::String> slogan;     // "s"
    bool isPickedup = false;
    bool isOverDue = false;
    double countDownTime = 0;
    double time2Expired = 0;
    // The server clock's lead over the device's, taken when the reply was read.
    std::optional<double> serverLead;

    // Recomputes time2Expired, countDownTime and isOverDue on the server's clock.
    void caculateTime();

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    // Completes the avatar address and keeps the server's lead; always keeps the model.
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};
