#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
class URL;
}

// The other user of a users-library operation; blocking fills only the id.
class QVULUser : public base::Object {
public:
    std::shared_ptr<base::String> ID;
    std::shared_ptr<base::String> name;
    std::int32_t gender = 0;
    std::shared_ptr<base::URL> avatarURL;
    bool isFollowing = false;
    bool isBlocking = false;
};
