#pragma once

// One row of a check-in rank list (today's or this month's), as the list
// builders make it from the server's rank arrays and the rank rows show it.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

class QVFGCheckinUserRank : public base::Object {
    QV_CLASS(QVFGCheckinUserRank, base::Object)
public:
    // Row kinds the rank lists pick their row class by.
    static constexpr std::int64_t kTypeTall = 0;
    static constexpr std::int64_t kTypeShort = 1;
    static constexpr std::int64_t kTypeDot = 3;

    // Null for anything that is not a dictionary.
    static std::shared_ptr<QVFGCheckinUserRank> itemWithDic(const base::ObjectPtr& dic);

    std::shared_ptr<base::String> uid;       // "userId"
    std::shared_ptr<base::String> name;      // "userName"
    std::shared_ptr<base::String> avatarURL; // "faceUrl"
    std::uint64_t level = 0;                 // "level"
    std::uint64_t role = 0;                  // "role"
    std::uint64_t lastTime = 0;              // "lastTime", milliseconds; null reads 0
    std::int64_t checkCount = 0;             // "checkCount": days checked in
    std::uint64_t rank = 0;                  // position from 1, set by the builder
    std::int64_t sType = 0;                  // 0 day list, 1 month list
    std::int64_t type = kTypeTall;           // row kind
    bool isInRank = false;                   // the viewer's own row
};
