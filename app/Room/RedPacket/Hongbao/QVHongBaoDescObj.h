#pragma once

// One community red packet of a live house as "assign_redpack" (and the pond
// reply) describe it, with its two countdowns in whole seconds from the
// moment the message is read: until grabbing opens and until it expires.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

class QVHongBaoDescObj {
public:
    std::string hongBaoTheme;          // "s"
    std::string hongBaoId;             // "id", as text also when a number
    std::int64_t grabtime = 0;         // "c"
    std::int64_t time2Grab = 0;
    std::int64_t time2Expired = 0;
    std::int64_t hongbaoVaildTime = 0; // "e"
    std::int64_t hongbaoSendTime = 0;  // "at", ms
    std::int64_t sCurrentTime = 0;     // "ct", ms
    bool isGrabed = false;             // "ig"

    // Null for anything but a dictionary.
    static std::shared_ptr<QVHongBaoDescObj> modelWithJSON(const base::ObjectPtr& json);
    void deriveCountdowns();
};
