#include "tests/broadcast/AvSyncProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace broadcast_testing {

namespace {

// Times (seconds) where a value first rises over `threshold` after being under it.
std::vector<double> avSyncOnsets(const std::string& csv, double threshold) {
    std::vector<double> onsets;
    bool above = false;
    std::size_t at = 0;
    while (at < csv.size()) {
        auto end = csv.find('\n', at);
        if (end == std::string::npos) end = csv.size();
        const std::string line = csv.substr(at, end - at);
        at = end + 1;
        const auto comma = line.find(',');
        if (comma == std::string::npos) continue;
        char* parsedEnd = nullptr;
        const double time = std::strtod(line.c_str(), &parsedEnd);
        if (parsedEnd == line.c_str()) continue;
        const double value = std::strtod(line.c_str() + comma + 1, &parsedEnd);
        if (parsedEnd == line.c_str() + comma + 1) continue;
        if (value > threshold && !above) onsets.push_back(time);
        above = value > threshold;
    }
    return onsets;
}

}  // namespace

std::string avSyncCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

AvSyncReport measureAvSync(const std::string& flvFile) {
    AvSyncReport report;
    int status = 0;
    const std::string luma = avSyncCommand("ffprobe -v error -f lavfi -i \"movie='" + flvFile +
                                               "',signalstats\" -show_entries frame=pts_time:frame_tags=lavfi.signalstats.YAVG"
                                               " -of csv=p=0",
                                           status);
    // 10 ms windows of the 44.1 kHz sound.
    const std::string loudness = avSyncCommand("ffprobe -v error -f lavfi -i \"amovie='" + flvFile +
                                                   "',asetnsamples=441,astats=metadata=1:reset=1\" -show_entries "
                                                   "frame=pts_time:frame_tags=lavfi.astats.Overall.RMS_level -of csv=p=0",
                                               status);
    report.lumaHead = luma.substr(0, 400);
    report.loudnessHead = loudness.substr(0, 400);
    report.flashes = avSyncOnsets(luma, 200);
    report.beeps = avSyncOnsets(loudness, -22);
    if (report.flashes.empty() || report.beeps.empty()) return report;
    report.worst = 0;
    for (double flash : report.flashes) {
        double nearest = 1e9;
        for (double beep : report.beeps) nearest = std::min(nearest, std::abs(beep - flash));
        report.worst = std::max(report.worst, nearest);
    }
    return report;
}

DecodedVideo decodeVideoPackets(const std::string& flvFile) {
    DecodedVideo decoded;
    int status = 0;
    decoded.text = avSyncCommand("ffprobe -v error -select_streams v -count_frames -count_packets "
                                 "-show_entries stream=nb_read_frames,nb_read_packets -of default=nw=1 '" +
                                     flvFile + "'",
                                 status);
    auto field = [&](const std::string& name) -> long {
        const auto at = decoded.text.find(name + "=");
        return at == std::string::npos ? -1 : std::strtol(decoded.text.c_str() + at + name.size() + 1, nullptr, 10);
    };
    decoded.packets = field("nb_read_packets");
    decoded.frames = field("nb_read_frames");
    return decoded;
}

}  // namespace broadcast_testing
