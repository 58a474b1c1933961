#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class MutableArray;
}

// One page of anchor search results.
class SquareSearchActorsObject : public base::Object {
    QV_CLASS(SquareSearchActorsObject, base::Object)
public:
    std::shared_ptr<base::MutableArray> actorSectionArray;  // RankActorObject, reply order
    bool hasNext = false;
    std::int64_t pageNo = 0;

    // Null for anything but a dictionary; "items" entries that are no
    // dictionary are skipped, and a missing list gives an empty one. A page
    // with no anchors has no next.
    static std::shared_ptr<SquareSearchActorsObject> initWithDic(const base::ObjectPtr& dictionary);
};
