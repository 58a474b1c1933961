#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class String;
} // namespace base

// The room's anchor, from the "anchor" block of a room profile.
class RoomAnchorObject : public base::Object {
    QV_CLASS(RoomAnchorObject, base::Object)
public:
    std::shared_ptr<base::String> anchorID;     // "id"
    std::int64_t anchorlevel = 0;               // "level"
    std::int64_t userlevel = 0;                 // "guizuLevel"
    std::shared_ptr<base::String> nickName;     // "nickName"
    std::shared_ptr<base::String> headUrl;      // "faceUrl"
    std::int64_t fansNum = 0;                   // "fansNum"
    std::int64_t hadBeans = 0;                  // "hadBeans"
    std::int64_t needBeans = 0;                 // "needBeans"
    std::int64_t starNum = 0;                   // "star"
    std::shared_ptr<base::String> qqNum;        // "qq"
    std::shared_ptr<base::String> wxNum;        // "wx"
    std::shared_ptr<base::String> posterUrl;    // "posterUrl"
    std::shared_ptr<base::String> faceUrl;      // "faceUrl"
    std::shared_ptr<base::String> birthday;     // "birthday"
    std::int64_t age = 0;                       // "age"
    std::int64_t time = 0;                      // "time"
    std::int64_t screenTime = 0;                // "screenTime"
    std::int64_t giftNum = 0;                   // "giftNum"
    std::int64_t gender = 0;                    // "gender", 2 when a dictionary lacks it
    std::shared_ptr<base::String> nextShowTime; // "nextShow"
    std::int64_t showing = 0;                   // "showing"
    std::int64_t hasLive = 0;                   // "hasLive"
    std::shared_ptr<base::Array> medals;        // "medals", as sent

    static std::shared_ptr<RoomAnchorObject> initWithDic(const base::ObjectPtr& dictionary);
};
