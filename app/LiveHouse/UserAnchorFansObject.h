#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Date;
class String;
} // namespace base

// One fan in an anchor's patron or super-fan list. Replies use either a long
// key set ("userId", "faceUrl", ...) or a short one ("uid", "furl", ...).
class UserAnchorFansObject : public base::Object {
    QV_CLASS(UserAnchorFansObject, base::Object)
public:
    std::shared_ptr<base::String> uid;
    std::shared_ptr<base::String> avatarURL;
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::Date> birthday;
    std::int64_t level = 0;
    std::uint64_t endTime = 0;      // long form only
    std::uint64_t consumeCoins = 0; // short form only
    std::uint64_t fansRank = 0;     // short form only

    // Null for anything but a dictionary holding "userId" or "uid"; "userId"
    // wins, and then no short-form key is read.
    static std::shared_ptr<UserAnchorFansObject> initWithDic(const base::ObjectPtr& dictionary);
};
