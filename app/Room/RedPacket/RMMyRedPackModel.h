#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// The reply of "MyRedpack": how many red packets the user has and their coins.
class RMMyRedPackModel : public base::Object {
    QV_CLASS(RMMyRedPackModel, base::Object)
public:
    std::shared_ptr<base::String> sid;    // "_sid"
    std::int64_t status = 0;              // "cd"
    std::shared_ptr<base::String> message; // "m"
    std::int64_t redPackCount = 0;        // "q"
    std::int64_t coinCount = 0;           // "c"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};
