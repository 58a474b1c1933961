#pragma once

#include <string>
#include <string_view>

#include "platform/base/Error.h"

namespace media {

inline constexpr std::string_view kMediaErrorDomain = "media.player";

// Why a player or a probe failed.
enum class MediaErrorCode : int {
    OpenFailed = 1,        // refused connection, missing file, HTTP error
    NotMedia = 2,          // the bytes are no container we read
    NoDecodableStream = 3, // no audio or video stream we can decode
    TimedOut = 4,          // nothing arrived within the read time-out
    Damaged = 5,           // truncated or garbled data
};

base::Error mediaError(MediaErrorCode code, std::string_view message);

// FFmpeg's text for an AVERROR code.
std::string ffmpegErrorText(int code);

} // namespace media
