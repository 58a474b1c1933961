#pragma once

// A collected gift drop as the room gets it: what to float up as the bonus
// heart and what the popup shows.

#include <memory>

#include "platform/base/Object.h"

namespace base {
class Number;
class String;
} // namespace base
namespace gfx {
class Image;
}

class RMGiftDropObject : public base::Object {
public:
    std::shared_ptr<base::String> roomID;
    std::shared_ptr<base::Number> giftID;
    std::shared_ptr<base::Number> giftType;
    std::shared_ptr<gfx::Image> giftFlowingImage;
    std::shared_ptr<gfx::Image> giftImage;
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> message;
};
