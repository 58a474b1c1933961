#pragma once

#include <memory>
#include <string>

namespace base {

class Object;
class Dictionary;

// What a NotificationCenter delivers: a name in the system's own words, the
// object that sent it (may be null) and optional details.
struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    std::shared_ptr<const Dictionary> userInfo;
};

} // namespace base
