#pragma once
// State shared by a player's main-thread object, its reading thread, its
// decoding thread and the sound device's callback. Each thread holds the core
// by shared_ptr; the main thread never waits for the others.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/TimePoint.h"
#include "platform/media/MediaClock.h"
#include "platform/media/PlayerSettings.h"

struct AVPacket;
struct AVCodecParameters;

namespace gfx {
class Bitmap;
}

namespace media {

enum class StreamKind { Video, Audio };

// One track of the input, as its decoder is opened. A stream may take up a
// new track mid-way (one that starts late, or a codec change).
struct TrackSetup {
    AVCodecParameters* parameters = nullptr;  // owned copy
    double timeBase = 0;
    TrackSetup() = default;
    TrackSetup(const TrackSetup&) = delete;
    TrackSetup& operator=(const TrackSetup&) = delete;
    ~TrackSetup();
};

struct QueuedPacket {
    AVPacket* packet = nullptr;  // owned; freed by the queue's owner
    StreamKind kind = StreamKind::Video;
    double pts = 0;      // seconds
    bool key = false;
    std::shared_ptr<const TrackSetup> track;  // the track it belongs to
};

struct DecodedFrame {
    double pts = 0;
    double duration = 0;
    std::shared_ptr<const gfx::Bitmap> bitmap;
};

struct PcmChunk {
    double pts = 0;                 // of the first sample
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t offset = 0;         // samples already played
};

// The tracks being played (nullptr: none of that kind so far). Set by the
// reader under the core's mutex.
struct StreamSetup {
    std::shared_ptr<const TrackSetup> video;
    std::shared_ptr<const TrackSetup> audio;
};

class PlayerCore {
public:
    PlayerCore(std::string url, PlayerSettings settings, bool live);
    ~PlayerCore();
    PlayerCore(const PlayerCore&) = delete;
    PlayerCore& operator=(const PlayerCore&) = delete;

    const std::string url;
    const PlayerSettings settings;
    const bool live;

    // Set once by stop(); every wait and every blocking read ends soon after.
    std::atomic<bool> abort{false};
    // Monotonic nanoseconds until which a blocking read may wait (0: none).
    std::atomic<std::int64_t> ioDeadline{0};
    // Errors FFmpeg's demuxer logged while reading this stream.
    std::atomic<int> demuxerErrors{0};
    std::atomic<bool> muted{false};
    // The sound device outputs silence and consumes nothing (paused, stalled, not started).
    std::atomic<bool> audioHold{true};

    MediaClock clock;

    std::mutex mutex;
    std::condition_variable wake;  // queues changed, or abort

    // --- under mutex
    std::unique_ptr<StreamSetup> setup;
    bool opened = false;
    std::deque<QueuedPacket> packets;
    std::size_t packetBytes = 0;
    double newestPacketPts = -1;
    bool readerDone = false;
    std::optional<base::Error> readerError;
    // Frames and audio before this media time are dropped (after a catch-up).
    double discardBefore = -1;
    std::deque<DecodedFrame> frames;
    std::deque<PcmChunk> pcm;
    bool decoderDone = false;
    std::optional<base::Error> decoderError;
    bool hasAudioOutput = false;
    // The sound device found nothing to play since then (the device's thread).
    std::optional<base::TimePoint> soundMissingSince;
    // The sound has been missing long enough that the clock runs on the wall
    // clock; sound joins it again when some comes in time.
    bool soundReleased = false;
    // Times the stream's timestamps went back and its timeline was carried on.
    int timelineRestarts = 0;
    int audioRate = 0;
    int audioChannels = 0;
    double audioLatency = 0;
    int catchUps = 0;
    // Video frames dropped: late for the clock, or skipped by a catch-up.
    int droppedFrames = 0;
    // When the last video packet came in.
    base::TimePoint lastVideoPacketAt{};
    // Live sound's playing speed and the part of a sample frame it owes
    // (the sound device's thread).
    double liveSpeed = 1.0;
    double speedDebt = 0;
    std::optional<double> duration;

    // Unpaced players: called (on the decoder thread) when a frame lands in an
    // empty queue, so the owner drains it without waiting for a screen frame.
    std::function<void()> framesReady;

    // Test and measurement hook: every buffer handed to the sound device with
    // the media time of its first sample. Set before prepare(); runs on the
    // device's thread.
    std::function<void(double pts, std::span<const std::int16_t> samples, int channels, int rate)> audioTap;

    // Helpers; the caller holds `mutex`.
    void clearPacketsLocked();
    // Drops queued packets, frames and audio before the newest key frame.
    bool catchUpLocked();
    bool hasVideoPacketLocked() const;
    // The sound device played something at its last pull.
    bool soundFlowingLocked() const { return hasAudioOutput && !soundReleased && !soundMissingSince; }
    // The sound device has played everything the input will ever give it.
    bool audioEndedLocked() const;
    double bufferedUntilLocked() const;

    // Wakes every waiter after abort or a queue change.
    void notifyAll();
    // Deadline helpers for the interrupt callback.
    void armDeadline();
    void disarmDeadline();
    bool deadlinePassed() const;

    // Live streams keep the newest data received between these shares of the
    // catch-up threshold ahead of what plays, by this much faster or slower sound.
    static constexpr double kLiveAheadLow = 0.25;
    static constexpr double kLiveAheadMiddle = 0.45;
    static constexpr double kLiveAheadHigh = 0.6;
    static constexpr double kLiveSpeedStep = 0.03;
    // Missing this long, the sound stops holding the pictures.
    static constexpr double kSoundMissingRelease = 1.0;
    // Sound this close ahead of the pictures' clock takes it over again.
    static constexpr double kSoundRejoinAhead = 0.05;
    // A timestamp this far behind its track's newest starts a new timeline.
    static constexpr double kTimelineJumpBack = 1.0;
    // Pictures larger than this are refused (the stream fails saying so);
    // above kMaxShownPixels they are scaled down when converted, so a few
    // queued frames stay small whatever the sender sends.
    static constexpr std::int64_t kMaxDecodedPixels = 4096LL * 4096;
    static constexpr std::int64_t kMaxShownPixels = 1920LL * 1080;
    // The speed for sound starting at `playingPts`; 1 for files. Under `mutex`.
    double liveSpeedLocked(double playingPts);

    // The sound device's pull: fills `out` (interleaved s16) and moves the clock.
    void fillAudio(std::span<std::int16_t> out);
};

} // namespace media
