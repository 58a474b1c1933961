#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace media {

base::Error mediaError(MediaErrorCode code, std::string_view message) {
    return base::Error(std::string(kMediaErrorDomain), static_cast<int>(code), message);
}

std::string ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace media
