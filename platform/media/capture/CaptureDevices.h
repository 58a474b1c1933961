#pragma once

#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "platform/media/capture/CameraSource.h"
#include "platform/media/capture/MicrophoneSource.h"

namespace media {

// The sources a device setting names: "synthetic" (or nothing) for the
// generated ones, "none" for no device at all (a null source), anything else
// for a real device (see parseCaptureDeviceName), opened at once.
base::Result<std::shared_ptr<CameraSource>> openCameraSource(const std::string& name, int width, int height,
                                                             int frameRate);
base::Result<std::shared_ptr<MicrophoneSource>> openMicrophoneSource(const std::string& name, int sampleRate,
                                                                     int channels, int framesPerBuffer);

}  // namespace media
