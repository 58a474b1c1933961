#pragma once
// Encoded clips for tests and benchmarks: made by the ffmpeg command line
// (H.264 Main without B-frames, a key frame every 48 frames, AAC-LC 44.1 kHz
// stereo) and split with libavformat into the frames an encoder would hand
// the publisher: one per slice NAL unit, parameter sets from the extradata,
// timestamps in ms.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QVLiveFrame;

namespace broadcast_testing {

// Writes an MP4 of `seconds` at width x height, 24 frames per second, with
// a tone; false (and a message on stderr) when ffmpeg fails.
bool makeFlvTestClip(const std::filesystem::path& path, int seconds, int width, int height);

struct FlvClip {
    std::vector<std::shared_ptr<QVLiveFrame>> video;  // slices, in decoding order
    std::vector<std::shared_ptr<QVLiveFrame>> audio;
    std::string error;  // empty when read
};

FlvClip readFlvTestClip(const std::filesystem::path& path);

}  // namespace broadcast_testing
