#pragma once
// Where the synthetic sources' marks land in a recorded FLV: the white frame
// and the beep of each whole second, found by ffprobe's signalstats and
// astats, and the largest distance between a flash and its nearest beep.

#include <string>
#include <vector>

namespace broadcast_testing {

struct AvSyncReport {
    std::vector<double> flashes;  // seconds
    std::vector<double> beeps;    // seconds
    double worst = -1;            // seconds; -1 when either kind is missing
    std::string lumaHead, loudnessHead;  // the start of ffprobe's output, for failure messages
};

AvSyncReport measureAvSync(const std::string& flvFile);

// The video packets of an FLV file and the frames FFmpeg decodes from them
// (-1 when ffprobe tells nothing); `text` is what it printed.
struct DecodedVideo {
    long packets = -1;
    long frames = -1;
    std::string text;
};
DecodedVideo decodeVideoPackets(const std::string& flvFile);

// Runs a shell command, returning what it printed (stdout and stderr).
std::string avSyncCommand(const std::string& command, int& status);

}  // namespace broadcast_testing
