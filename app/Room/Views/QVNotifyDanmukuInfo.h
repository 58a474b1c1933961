#pragma once

#include <memory>
#include <string>

#include "app/Room/Views/DanmakuInfo.h"

class QVBigGiftNotifyInfo;

// One banner: a horn's text, or a big-gift announcement.
class QVNotifyDanmukuInfo : public DanmakuInfo {
public:
    bool isHorn = false;
    std::shared_ptr<QVBigGiftNotifyInfo> bigGiftNotifyInfo;
    std::string hornMessage;
};
