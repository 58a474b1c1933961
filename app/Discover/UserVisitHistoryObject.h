#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}
namespace typeset {
class AttributedString;
}

// An anchor whose room the user visited.
class UserVisitHistoryObject : public base::Object {
    QV_CLASS(UserVisitHistoryObject, base::Object)
public:
    std::shared_ptr<base::String> anchorId;  // "id"
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::String> faceUrl;
    std::int64_t anchorLevel = 0;
    std::shared_ptr<base::String> roomId;    // "rid"
    bool isLiving = false;                   // "living"
    std::shared_ptr<base::String> link;
    std::int64_t visitTime = 0;              // milliseconds since 1970
    std::int64_t nextShow = 0;               // milliseconds since 1970, 0 when none
    // The styled next-show text, set by the request that delivers the entry.
    std::shared_ptr<typeset::AttributedString> nextShowAttributedString;

    // Null for anything but a dictionary.
    static std::shared_ptr<UserVisitHistoryObject> initWithDic(const base::ObjectPtr& dictionary);
};
