#include "platform/media/FfmpegLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string_view>

#include <spdlog/spdlog.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace media {

namespace {

void ffmpegLogLine(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_WARNING) return;
    if (context && level <= AV_LOG_ERROR) {
        auto* avClass = *static_cast<const AVClass* const*>(context);
        if (avClass == avformat_get_class()) {
            auto* formatContext = static_cast<AVFormatContext*>(context);
            if (formatContext->opaque) static_cast<std::atomic<int>*>(formatContext->opaque)->fetch_add(1);
        }
    }
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    // Stream URLs can carry tokens in their query; FFmpeg's messages name them, so they stay at debug.
    spdlog::debug("ffmpeg: {}", text);
}

}  // namespace

void installFfmpegLogging() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&ffmpegLogLine); });
}

} // namespace media
