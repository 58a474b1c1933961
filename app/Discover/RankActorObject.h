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

// An anchor entry of the search results and the anchor lists.
class RankActorObject : public base::Object {
    QV_CLASS(RankActorObject, base::Object)
public:
    std::shared_ptr<base::String> anchorId;  // "id"
    std::shared_ptr<base::String> nickName;
    std::shared_ptr<base::String> faceUrl;
    std::int64_t anchorLevel = 0;
    std::int64_t fansCount = 0;              // "fans"
    std::shared_ptr<base::String> roomId;    // "rid"
    std::int64_t roomType = 0;
    bool isLiving = false;                   // "living"
    std::shared_ptr<base::String> link;
    std::int64_t nextShow = 0;               // milliseconds since 1970, 0 when none
    std::int64_t type = 0;                   // the list's row kind (2 for search results)
    // The styled next-show text, set by the request that delivers the entry.
    std::shared_ptr<typeset::AttributedString> nextShowString;

    // Null for anything but a dictionary.
    static std::shared_ptr<RankActorObject> initWithDic(const base::ObjectPtr& dictionary);
};
