#include "platform/media/MediaInfo.h"

#include "platform/media/FfmpegLog.h"
#include "platform/media/MediaError.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

base::Result<double> probeDuration(const std::string& path) {
    installFfmpegLogging();
    AVFormatContext* context = nullptr;
    int rc = avformat_open_input(&context, path.c_str(), nullptr, nullptr);
    if (rc < 0) return mediaError(MediaErrorCode::OpenFailed, "open " + path + ": " + ffmpegErrorText(rc));
    rc = avformat_find_stream_info(context, nullptr);
    double seconds = context->duration > 0 ? static_cast<double>(context->duration) / AV_TIME_BASE : 0;
    avformat_close_input(&context);
    if (rc < 0) return mediaError(MediaErrorCode::NotMedia, path + " is not a media file");
    if (seconds <= 0) return mediaError(MediaErrorCode::NotMedia, path + " has no length");
    return seconds;
}

} // namespace media
