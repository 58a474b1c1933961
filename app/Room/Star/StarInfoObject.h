#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

// The viewer's free-star status as the server reports it. A negative
// `starAvail` means the server has not worked it out yet.
class StarInfoObject : public base::Object {
    QV_CLASS(StarInfoObject, base::Object)
public:
    std::shared_ptr<base::String> userId;  // "userId", decimal
    std::int64_t starAvail = 0;            // "starAvail"
    std::int64_t todayGain = 0;            // "starTodayGain"
    std::int64_t needSeconds = 0;          // "leftSeconds": until the next star
    std::int64_t starTotalMax = 0;         // "starTotalMax"
    std::int64_t starTodayMax = 0;         // "starTodayMax"
    std::int64_t starGap = 0;              // "starGap": seconds between two stars

    // Any value: what is not a dictionary reads as all defaults.
    static std::shared_ptr<StarInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
