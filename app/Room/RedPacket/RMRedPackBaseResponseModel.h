#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// The bare reply of a red-packet request.
class RMRedPackBaseResponseModel : public base::Object {
    QV_CLASS(RMRedPackBaseResponseModel, base::Object)
public:
    std::shared_ptr<base::String> sid;    // "_sid"
    std::int64_t status = 0;              // "cd"
    std::shared_ptr<base::String> message; // "m"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};
