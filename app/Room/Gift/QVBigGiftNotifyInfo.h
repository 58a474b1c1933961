#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// One big-gift announcement shown over the video, filled field by field by
// the room from a big-gift message.
class QVBigGiftNotifyInfo : public base::Object {
    QV_CLASS(QVBigGiftNotifyInfo, base::Object)
public:
    std::shared_ptr<base::String> fromUserName;   // "n"
    std::shared_ptr<base::String> targetUserName; // "tn"
    std::int64_t count = 0;                       // "q", kind 0 only
    std::shared_ptr<base::String> giftUrl;        // the catalogue gift's large icon
    std::shared_ptr<base::String> giftName;
    std::uint64_t type = 0;                       // 0 several gifts, 1 one gift, 2 lucky reward
    std::shared_ptr<base::String> descText;
};
