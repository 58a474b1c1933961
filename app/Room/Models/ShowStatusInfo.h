#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// The show status asked before a room opens.
class ShowStatusInfo : public base::Object {
    QV_CLASS(ShowStatusInfo, base::Object)
public:
    bool isShow = false;                        // "isShow"
    bool isKickedOut = false;                   // "roomKickOut"
    bool isBanSpeak = false;                    // "roomBanSpeak"
    bool isLiveHouse = false;                   // "type" == 3
    std::uint64_t roomType = 0;                 // "type"
    std::shared_ptr<base::String> kickOutMsg;   // "roomKickOutMsg"
    bool isFansGroupOpened = false;             // "fwOpen"

    // Never null.
    static std::shared_ptr<ShowStatusInfo> initWithDic(const base::ObjectPtr& dictionary);
};
