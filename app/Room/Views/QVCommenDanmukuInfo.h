#pragma once

#include <cstdint>
#include <string>

#include "app/Room/Views/DanmakuInfo.h"

// One chat danmaku: its text, and who sent it.
class QVCommenDanmukuInfo : public DanmakuInfo {
public:
    bool isSpecial = false;  // orange, with the sender's name
    std::string userName;
    std::string message;
    std::int64_t userLevel = 0;  // above 9 the noble emoticons are drawn
};
