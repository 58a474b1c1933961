#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

// The reply of "PLURedpackData": the room's gift-item red packets that can
// still be grabbed.
class RMPLUAvailableRedPackModel : public base::Object {
    QV_CLASS(RMPLUAvailableRedPackModel, base::Object)
public:
    std::shared_ptr<base::String> sid;        // "_sid"
    std::int64_t status = 0;                  // "cd"
    std::shared_ptr<base::String> message;    // "m"
    std::shared_ptr<base::Array> redPackList; // "rdl", RMPLURedPackModel

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass();
};
