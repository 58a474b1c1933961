#pragma once

#include <chrono>

#include "platform/base/TimePoint.h"

namespace media {

struct PlayerSettings {
    // A read or connect that brings nothing for this long fails the player.
    base::Duration readTimeout = std::chrono::seconds(10);
    // A live stream buffered further ahead than this skips to its newest key frame.
    base::Duration catchUpThreshold = std::chrono::seconds(2);
    // Buffered media needed after a stall before playback resumes.
    base::Duration resumeBuffer = std::chrono::milliseconds(300);
    // Audio through the sound device; without it video runs on the wall clock.
    bool audio = true;
    // libavcodec frame threads; 0 lets it choose.
    int decoderThreads = 0;
    // false: every frame is handed over as soon as it is decoded, untimed and
    // never dropped (tools and measurements).
    bool paced = true;
};

} // namespace media
