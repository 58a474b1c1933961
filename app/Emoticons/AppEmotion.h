#pragma once

#include <string>

#include "platform/base/Object.h"

// An emoticon as other screens pass it around: image path, code and web address.
class AppEmotion : public base::Object {
public:
    std::string emotionPath;
    std::string emotionCode;
    std::string netUrl;
};
