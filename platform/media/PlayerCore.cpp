#include "platform/media/PlayerCore.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Clock.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace media {

TrackSetup::~TrackSetup() {
    avcodec_parameters_free(&parameters);
}

PlayerCore::PlayerCore(std::string url, PlayerSettings settings, bool live)
    : url(std::move(url)), settings(settings), live(live) {}

PlayerCore::~PlayerCore() {
    clearPacketsLocked();
}

void PlayerCore::clearPacketsLocked() {
    for (auto& queued : packets) av_packet_free(&queued.packet);
    packets.clear();
    packetBytes = 0;
}

bool PlayerCore::hasVideoPacketLocked() const {
    return std::any_of(packets.begin(), packets.end(),
                       [](const QueuedPacket& p) { return p.kind == StreamKind::Video; });
}

bool PlayerCore::audioEndedLocked() const {
    return hasAudioOutput && readerDone && pcm.empty() &&
           std::none_of(packets.begin(), packets.end(),
                        [](const QueuedPacket& p) { return p.kind == StreamKind::Audio; });
}

double PlayerCore::bufferedUntilLocked() const {
    return newestPacketPts;
}

bool PlayerCore::catchUpLocked() {
    double cut = -1;
    bool sawVideo = false;
    for (auto it = packets.rbegin(); it != packets.rend(); ++it) {
        if (it->kind != StreamKind::Video) continue;
        sawVideo = true;
        if (it->key) {
            cut = it->pts;
            break;
        }
    }
    // Audio alone: keep half the allowance.
    if (!sawVideo && !packets.empty())
        cut = newestPacketPts - base::toSeconds(settings.catchUpThreshold) / 2;
    // Nothing older than the newest key frame is queued: the clock has yet to jump there.
    if (cut < 0 || cut <= discardBefore || (sawVideo && packets.front().pts >= cut && packets.front().key)) return false;
    std::deque<QueuedPacket> kept;
    std::size_t keptBytes = 0;
    bool reachedCut = false;
    for (auto& queued : packets) {
        if (queued.kind == StreamKind::Video && queued.key && queued.pts >= cut) reachedCut = true;
        bool keep = sawVideo ? (reachedCut || (queued.kind == StreamKind::Audio && queued.pts >= cut))
                             : queued.pts >= cut;
        if (keep) {
            keptBytes += static_cast<std::size_t>(queued.packet->size);
            kept.push_back(queued);
        } else {
            if (queued.kind == StreamKind::Video) ++droppedFrames;
            av_packet_free(&queued.packet);
        }
    }
    packets.swap(kept);
    packetBytes = keptBytes;
    discardBefore = cut;
    droppedFrames += static_cast<int>(std::erase_if(frames, [cut](const DecodedFrame& f) { return f.pts < cut; }));
    std::erase_if(pcm, [cut](const PcmChunk& c) { return c.pts < cut; });
    ++catchUps;
    return true;
}

void PlayerCore::notifyAll() {
    { std::lock_guard lock(mutex); }
    wake.notify_all();
}

void PlayerCore::armDeadline() {
    auto deadline = base::Clock::now() + settings.readTimeout;
    ioDeadline.store(deadline.time_since_epoch().count(), std::memory_order_relaxed);
}

void PlayerCore::disarmDeadline() {
    ioDeadline.store(0, std::memory_order_relaxed);
}

bool PlayerCore::deadlinePassed() const {
    auto deadline = ioDeadline.load(std::memory_order_relaxed);
    return deadline != 0 && base::Clock::now().time_since_epoch().count() > deadline;
}

double PlayerCore::liveSpeedLocked(double playingPts) {
    if (!live || !settings.paced) return 1.0;
    // Sound cards and senders keep their own time: the distance to the newest
    // data received creeps. Held between these marks by playing a little
    // faster or slower, it never grows to a catch-up nor shrinks to a stall.
    const double threshold = base::toSeconds(settings.catchUpThreshold);
    const double ahead = newestPacketPts - playingPts;
    if (ahead > threshold * kLiveAheadHigh)
        liveSpeed = 1.0 + kLiveSpeedStep;
    else if (ahead < threshold * kLiveAheadLow)
        liveSpeed = 1.0 - kLiveSpeedStep;
    else if ((liveSpeed > 1.0 && ahead < threshold * kLiveAheadMiddle) ||
             (liveSpeed < 1.0 && ahead > threshold * kLiveAheadMiddle))
        liveSpeed = 1.0;
    return liveSpeed;
}

void PlayerCore::fillAudio(std::span<std::int16_t> out) {
    auto now = base::Clock::now();
    std::size_t written = 0;
    std::optional<double> firstPts;
    bool dropped = false;  // late sound went: the decoder may queue more
    int channels = 1;
    int rate = 1;
    {
        std::lock_guard lock(mutex);
        // Checked under the lock: pause sets it under the same lock before freezing the clock.
        bool hold = audioHold.load() || abort.load();
        channels = std::max(1, audioChannels);
        rate = std::max(1, audioRate);
        const auto width = static_cast<std::size_t>(channels);
        std::size_t consumed = 0;  // samples taken from the queue
        if (hold) soundMissingSince.reset();
        if (!hold && soundReleased && !pcm.empty()) {
            // The pictures run on the wall clock: sound that comes back too
            // late for them goes, sound early for them waits for its time.
            const double shown = clock.now(now).value_or(pcm.front().pts);
            while (!pcm.empty() && pcm.front().pts + static_cast<double>(pcm.front().samples.size() / width) / rate < shown) {
                pcm.pop_front();
                dropped = true;
            }
            if (!pcm.empty() && pcm.front().pts <= shown + kSoundRejoinAhead) soundReleased = false;
        }
        if (!hold && !soundReleased && !pcm.empty()) {
            const auto& chunk = pcm.front();
            firstPts = chunk.pts + static_cast<double>(chunk.offset / width) / rate;
        }
        const double speed = firstPts ? liveSpeedLocked(*firstPts) : 1.0;
        while (firstPts && speed == 1.0 && written < out.size() && !pcm.empty()) {
            auto& chunk = pcm.front();
            std::size_t count = std::min(out.size() - written, chunk.samples.size() - chunk.offset);
            std::memcpy(out.data() + written, chunk.samples.data() + chunk.offset, count * sizeof(std::int16_t));
            written += count;
            consumed += count;
            chunk.offset += count;
            if (chunk.offset >= chunk.samples.size()) pcm.pop_front();
        }
        // Faster or slower: one sample frame in so many skipped or repeated.
        while (firstPts && speed != 1.0 && written + width <= out.size() && !pcm.empty()) {
            auto& chunk = pcm.front();
            std::size_t count = std::min(width, chunk.samples.size() - chunk.offset);
            std::memcpy(out.data() + written, chunk.samples.data() + chunk.offset, count * sizeof(std::int16_t));
            written += width;
            speedDebt += speed - 1.0;
            int advance = 1;
            if (speedDebt >= 1.0) {
                ++advance;
                speedDebt -= 1.0;
            } else if (speedDebt <= -1.0) {
                --advance;
                speedDebt += 1.0;
            }
            for (int step = 0; step < advance && !pcm.empty(); ++step) {
                auto& next = pcm.front();
                std::size_t take = std::min(width, next.samples.size() - next.offset);
                next.offset += take;
                consumed += take;
                if (next.offset >= next.samples.size()) pcm.pop_front();
            }
        }
        if (firstPts) {
            soundMissingSince.reset();
            double played = static_cast<double>(consumed / width) / rate;
            clock.set(*firstPts - audioLatency, now, true, *firstPts + played - audioLatency);
        } else if (!hold && audioEndedLocked()) {
            // Nothing more to play: the pictures go on by the wall clock.
            clock.release(now);
        } else if (!hold && !soundReleased) {
            // The sound ran dry: the pictures wait for it a while, then go
            // on by the wall clock (a live stream's sound may stop for good).
            if (!soundMissingSince) soundMissingSince = now;
            if (base::toSeconds(now - *soundMissingSince) >= kSoundMissingRelease) {
                soundReleased = true;
                clock.release(now);
            } else {
                clock.freeze(now);
            }
        }
    }
    written = std::min(written, out.size());
    if (written < out.size()) std::memset(out.data() + written, 0, (out.size() - written) * sizeof(std::int16_t));
    if (firstPts && audioTap) audioTap(*firstPts, out.first(written), channels, rate);
    if (muted.load()) std::memset(out.data(), 0, out.size() * sizeof(std::int16_t));
    if (firstPts || dropped) wake.notify_all();
}

} // namespace media
