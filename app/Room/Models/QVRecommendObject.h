#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// An anchor recommended while the room's anchor is offline.
class QVRecommendObject : public base::Object {
    QV_CLASS(QVRecommendObject, base::Object)
public:
    std::shared_ptr<base::String> nickName; // "nn"
    std::int64_t level = 0;                 // "al"
    std::shared_ptr<base::String> headUrl;  // "headUrl"
    std::shared_ptr<base::String> link;     // "link"

    static std::shared_ptr<QVRecommendObject> initWithDic(const base::ObjectPtr& dictionary);
};
