#include "platform/media/capture/CaptureDeviceInput.h"

#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include "platform/media/FfmpegLog.h"
#include "platform/media/MediaError.h"

namespace media {

base::Result<CaptureDeviceAddress> parseCaptureDeviceName(const std::string& name) {
    if (name.rfind("/dev/video", 0) == 0) return CaptureDeviceAddress{"video4linux2", name};
    const auto colon = name.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == name.size())
        return mediaError(MediaErrorCode::OpenFailed, "capture device \"" + name + "\" is not FORMAT:ADDRESS");
    CaptureDeviceAddress address{name.substr(0, colon), name.substr(colon + 1)};
    if (address.format == "v4l2") address.format = "video4linux2";
    return address;
}

int CaptureDeviceInput::interruptCallback(void* opaque) {
    return static_cast<CaptureDeviceInput*>(opaque)->interrupted_ ? 1 : 0;
}

base::Result<std::unique_ptr<CaptureDeviceInput>> CaptureDeviceInput::open(
    const std::string& name, Kind kind, const std::vector<std::pair<std::string, std::string>>& options) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        installFfmpegLogging();
        avdevice_register_all();
    });
    auto address = parseCaptureDeviceName(name);
    if (!address) return address.error();
    const AVInputFormat* inputFormat = av_find_input_format(address->format.c_str());
    if (!inputFormat)
        return mediaError(MediaErrorCode::OpenFailed, "no capture device kind \"" + address->format + "\"");

    auto input = std::make_unique<CaptureDeviceInput>(Key{});
    input->format_ = avformat_alloc_context();
    input->format_->interrupt_callback = {&CaptureDeviceInput::interruptCallback, input.get()};
    AVDictionary* dictionary = nullptr;
    for (const auto& [key, value] : options) av_dict_set(&dictionary, key.c_str(), value.c_str(), 0);
    int rc = avformat_open_input(&input->format_, address->url.c_str(), inputFormat, &dictionary);
    av_dict_free(&dictionary);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        input->format_ = nullptr;
        return mediaError(MediaErrorCode::OpenFailed, "cannot open " + name + ": " + ffmpegErrorText(rc));
    }
    if ((rc = avformat_find_stream_info(input->format_, nullptr)) < 0)
        return mediaError(MediaErrorCode::NotMedia, "cannot read " + name + ": " + ffmpegErrorText(rc));
    const auto type = kind == Kind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    const AVCodec* codec = nullptr;
    input->streamIndex_ = av_find_best_stream(input->format_, type, -1, -1, &codec, 0);
    if (input->streamIndex_ < 0 || !codec)
        return mediaError(MediaErrorCode::NoDecodableStream,
                          name + " gives no " + (kind == Kind::Video ? "picture" : "sound") + " we can decode");
    input->decoder_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(input->decoder_, input->format_->streams[input->streamIndex_]->codecpar);
    input->decoder_->thread_count = 1;
    if ((rc = avcodec_open2(input->decoder_, codec, nullptr)) < 0)
        return mediaError(MediaErrorCode::NoDecodableStream, "cannot decode " + name + ": " + ffmpegErrorText(rc));
    return input;
}

CaptureDeviceInput::~CaptureDeviceInput() {
    avcodec_free_context(&decoder_);
    if (format_) avformat_close_input(&format_);
}

}  // namespace media
