#pragma once

#include <cstdint>

#include "platform/base/Object.h"

// One flying item's motion, and the record of a lane (the motion of the item
// in that lane that finishes last). A width of 0 or less marks a lane that
// has carried nothing since the lanes were last reset. Plain values.
class DanmakuInfo : public base::Object {
public:
    double startTime = 0;      // seconds of the media clock
    double animationTime = 0;  // seconds
    double danmakuWidth = -1;  // points
    std::int64_t danmakuPos = 0;
    double speed = 0;  // points per second
};
