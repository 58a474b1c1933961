#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {
class Number;
class String;
} // namespace base

// A gift the server drops into the room as a reward for liking ("praise_winning").
class RMGiftDropInfo : public base::Object {
    QV_CLASS(RMGiftDropInfo, base::Object)
public:
    std::shared_ptr<base::String> roomID;
    std::shared_ptr<base::String> targetUserID;
    std::shared_ptr<base::Number> giftID;            // "id", default 0
    std::shared_ptr<base::Number> giftType;          // "type", default -1
    std::shared_ptr<base::String> flowingImageURL;   // "pu", default ""
    std::shared_ptr<base::String> giftImageURL;      // "wu", default ""
    std::shared_ptr<base::String> title;             // "t", default ""
    std::shared_ptr<base::String> message;           // "c", default ""
    std::shared_ptr<base::String> giftName;          // "aw", default ""

    // Reads the event body; a null or non-dictionary body leaves every field null.
    static std::shared_ptr<RMGiftDropInfo> initWithDic(const base::ObjectPtr& dictionary);
};
