#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One recent red packet of a room.
class RMRecentRedPackModel : public base::Object {
    QV_CLASS(RMRecentRedPackModel, base::Object)
public:
    std::shared_ptr<base::String> rid;      // "r"
    std::shared_ptr<base::String> userNick; // "an", the sender
    std::int64_t coins = 0;                 // "c"
    double sendTime = 0;                    // "t"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};
