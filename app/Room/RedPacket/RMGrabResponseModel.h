#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

// The result of a grab, and the list of who grabbed a red packet.
class RMGrabResponseModel : public base::Object {
    QV_CLASS(RMGrabResponseModel, base::Object)
public:
    // grabStatus values after fixTypeWithGrabedRedpackUserList().
    static constexpr std::int64_t kNotGrabbedYet = 11;
    static constexpr std::int64_t kAllGone = 3;
    static constexpr std::int64_t kExpired = 5;

    std::shared_ptr<base::String> sid;        // "_sid"
    std::int64_t status = 0;                   // "cd"
    std::shared_ptr<base::String> message;     // "m"
    std::shared_ptr<base::String> rid;         // "r"
    std::int64_t grabStatus = 0;               // "s"
    std::shared_ptr<base::String> sendTime;    // "ts"
    std::shared_ptr<base::String> statusName;  // "sn"
    double takeTime = 0;                       // "t"
    std::int64_t grabCoins = 0;                // "c"
    std::shared_ptr<base::Array> grabUsers;    // "l", RMRedPackUserModel
    std::shared_ptr<base::String> rNickName;   // "an"
    std::int64_t rPart = 0;                    // "tp"
    std::int64_t rCoins = 0;                   // "tc"
    std::int64_t restPart = 0;                 // "rp"
    std::int64_t restCoins = 0;                // "rc"

    // The user-list reply numbers its states 0, 1, 2; the grab reply's
    // numbering is 11, 3, 5 for the same states.
    void fixTypeWithGrabedRedpackUserList();

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
};
