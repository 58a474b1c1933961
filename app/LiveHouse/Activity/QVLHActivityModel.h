#pragma once

// A live house's activity settings ("v1/lh/event/conf"): the page, the
// picture of the player's activity button and whether it is on.

#include <memory>
#include <string>

#include "platform/base/Object.h"

class QVLHActivityModel {
public:
    std::string sendUrl;
    std::string returnUrl;
    std::string picUrl;
    bool open = false;

    // From the reply's data; null when it is not a dictionary.
    static std::shared_ptr<QVLHActivityModel> modelWithDictionary(const base::ObjectPtr& data);
};
