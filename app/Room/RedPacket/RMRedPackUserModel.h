#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One line of a grabbed-user list.
class RMRedPackUserModel : public base::Object {
    QV_CLASS(RMRedPackUserModel, base::Object)
public:
    std::int64_t rank = 0;                  // "r"
    std::shared_ptr<base::String> userId;   // "u"
    std::shared_ptr<base::String> userNick; // "n"
    std::int64_t coins = 0;                 // "c"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};
