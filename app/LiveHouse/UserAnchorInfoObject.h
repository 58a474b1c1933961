#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Date;
class String;
} // namespace base

// The signed-in anchor's own standing: fans, level, beans, show history, the
// next announced show and the patron and super-fan lists.
class UserAnchorInfoObject : public base::Object {
    QV_CLASS(UserAnchorInfoObject, base::Object)
public:
    std::shared_ptr<base::String> aid;
    std::shared_ptr<base::String> nickName;       // "nn"
    std::uint64_t fansCount = 0;                  // "fansNum"
    std::uint64_t anchorLevel = 0;                // "al"
    std::int64_t hasBeans = 0;
    std::int64_t needBeans = 0;                   // "needBean"
    std::int64_t allBeans = 0;
    std::shared_ptr<base::Date> firstShowTime;    // "firstShow"
    std::uint64_t totalShowSeconds = 0;           // "totalSec"
    std::shared_ptr<base::Date> nextShowTime;     // "nextShow"
    std::shared_ptr<base::Array> patrons;         // UserAnchorFansObject, reply order
    std::shared_ptr<base::Array> superFans;       // UserAnchorFansObject, by fansRank

    // Null for anything but a dictionary. A missing or non-array list stays
    // null; list entries that are no fan are skipped.
    static std::shared_ptr<UserAnchorInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
