#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

// The reply of "RecentRedpack".
class RMRecentRedPackBaseModel : public base::Object {
    QV_CLASS(RMRecentRedPackBaseModel, base::Object)
public:
    std::shared_ptr<base::String> sid;       // "_sid"
    std::int64_t status = 0;                 // "cd"
    std::shared_ptr<base::String> message;   // "m"
    std::shared_ptr<base::Array> redPackList; // "rr", RMRecentRedPackModel

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
};
