#include "platform/media/capture/CaptureDevices.h"

#include "platform/media/capture/DeviceCamera.h"
#include "platform/media/capture/DeviceMicrophone.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/SyntheticMicrophone.h"

namespace media {

base::Result<std::shared_ptr<CameraSource>> openCameraSource(const std::string& name, int width, int height,
                                                             int frameRate) {
    if (name.empty() || name == "synthetic")
        return std::shared_ptr<CameraSource>(std::make_shared<SyntheticCamera>(width, height, frameRate));
    if (name == "none") return std::shared_ptr<CameraSource>();
    auto camera = DeviceCamera::open(name, width, height, frameRate);
    if (!camera) return camera.error();
    return std::shared_ptr<CameraSource>(std::move(camera).value());
}

base::Result<std::shared_ptr<MicrophoneSource>> openMicrophoneSource(const std::string& name, int sampleRate,
                                                                     int channels, int framesPerBuffer) {
    if (name.empty() || name == "synthetic")
        return std::shared_ptr<MicrophoneSource>(
            std::make_shared<SyntheticMicrophone>(sampleRate, channels, framesPerBuffer));
    if (name == "none") return std::shared_ptr<MicrophoneSource>();
    auto microphone = DeviceMicrophone::open(name, sampleRate, channels, framesPerBuffer);
    if (!microphone) return microphone.error();
    return std::shared_ptr<MicrophoneSource>(std::move(microphone).value());
}

}  // namespace media
