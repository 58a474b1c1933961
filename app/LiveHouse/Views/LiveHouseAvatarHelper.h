#pragma once

// The gender ring around the live-house anchor's avatar: a 0.6-point ring
// filled with a left-to-right gradient (blue to green for code 0, red to
// purple otherwise). Main thread.

#include <cstdint>
#include <memory>

namespace gfx {
class Image;
}

class LiveHouseAvatarHelper {
public:
    static std::shared_ptr<gfx::Image> imageForGender(std::int64_t gender, double side);
};
