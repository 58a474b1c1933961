#pragma once

// A sponsorship of a feed post with lollipops, made by the model mapper (any
// queue), then main thread.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

class QVFGRewardItem : public base::Object {
    QV_CLASS(QVFGRewardItem, base::Object)
public:
    // The mapper's model of a dictionary or JSON text; null otherwise.
    static std::shared_ptr<QVFGRewardItem> itemWithDic(const base::ObjectPtr& json);

    std::shared_ptr<base::String> rid;       // "id"
    std::shared_ptr<base::String> uid;       // "uid"
    std::uint64_t userLevel = 0;             // "ul"
    std::uint64_t role = 0;                  // "role"
    std::shared_ptr<base::String> userName;  // "nn"
    std::shared_ptr<base::String> avatarURL; // "furl"
    std::int32_t count = 0;                  // "q": lollipops
    bool alreadyThanks = false;              // "status": the anchor has thanked it
    std::uint64_t timestamp = 0;             // "t"
    bool showThanks = false;                 // the detail row shows a thanks button

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Array> modelPropertyBlacklist();
};
