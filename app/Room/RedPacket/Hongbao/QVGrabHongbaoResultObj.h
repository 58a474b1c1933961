#pragma once

// What a grab or a grabbers-list request of a live house's red packet
// answered, with the grabbers in the server's order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

class QVHongbaoGrabedUserInfo {
public:
    std::int64_t rank = 0;  // "r"
    std::string userName;   // "n"
    std::int64_t coins = 0; // "c"
};

class QVGrabHongbaoResultObj {
public:
    // Result codes: 2 a level is needed (grab) / expired (list), 3 all
    // grabbed, 4 refused, 5 expired, 11 the user has not grabbed yet.
    std::uint64_t type = 0;        // "s"
    std::string message;           // "m"
    std::int64_t grabedCoins = 0;  // "c"
    std::vector<QVHongbaoGrabedUserInfo> userList;  // "l"
    std::string senderName;        // "an"
    std::int64_t piecesCount = 0;  // "tp"
    std::int64_t allCoins = 0;     // "tc"
    std::int64_t restPieces = 0;   // "rp"
    std::int64_t restCoins = 0;    // "rc"
    std::string statusName;        // "sn"
    std::int64_t time2GrabedAll = 0;  // "t"

    static std::shared_ptr<QVGrabHongbaoResultObj> modelWithJSON(const base::ObjectPtr& json);
    // A grabbers list's codes as a grab's: 0 -> 11, 1 -> 3, 2 -> 5.
    void fixTypeWithGrabedRedpackUserList();
};
