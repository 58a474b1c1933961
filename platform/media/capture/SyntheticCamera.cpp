#include "platform/media/capture/SyntheticCamera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include <pthread.h>

#include "platform/base/Clock.h"
#include "platform/media/capture/PatternClock.h"

namespace media {

SyntheticCamera::SyntheticCamera(int width, int height, int frameRate)
    : width_(width), height_(height), frameRate_(std::max(1, frameRate)) {}

SyntheticCamera::~SyntheticCamera() { stop(); }

void SyntheticCamera::setFrameHandler(FrameHandler handler) { handler_ = std::move(handler); }

void SyntheticCamera::setFrameRate(int frameRate) { frameRate_ = std::max(1, frameRate); }

void SyntheticCamera::start() {
    if (running_.exchange(true)) return;
    {
        auto lock = wake_.lock();
        stopping_ = false;
    }
    thread_ = std::thread([this, start = base::Clock::now()] { run(start); });
}

void SyntheticCamera::stop() {
    if (!running_.exchange(false)) return;
    {
        auto lock = wake_.lock();
        stopping_ = true;
    }
    wake_.notifyAll();
    if (thread_.joinable()) thread_.join();
}

void SyntheticCamera::run(base::TimePoint start) {
    pthread_setname_np(pthread_self(), "camera");
    // Frames fall on whole frame times of the pattern clock, so the white
    // frame of each second shows that very second and lines up with the
    // microphone's beep.
    const auto patternZero = start - patternTimeAt(start);
    auto frameAt = [&](std::int64_t index, int rate) {
        return patternZero + std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(
                                 static_cast<double>(index) / rate));
    };
    auto firstFrameFrom = [&](base::TimePoint moment, int rate) {
        return static_cast<std::int64_t>(std::ceil(base::toSeconds(patternTimeAt(moment)) * rate - 1e-6));
    };
    int rate = frameRate_;
    std::int64_t index = firstFrameFrom(start, rate);
    while (true) {
        const auto next = frameAt(index, rate);
        {
            auto lock = wake_.lock();
            if (wake_.waitUntil(lock, next, [this] { return stopping_; })) return;
        }
        const auto now = base::Clock::now();
        if (!paused_ && handler_)
            handler_(std::make_shared<gfx::Bitmap>(drawFrame(position_, next - patternZero, width_, height_)));
        if (rate != frameRate_) {
            rate = frameRate_;
            index = firstFrameFrom(now, rate);
        } else {
            ++index;
            // Woken past the next frame time: drop frames, do not burst.
            if (frameAt(index, rate) < now) index = firstFrameFrom(now, rate);
        }
    }
}

gfx::Bitmap SyntheticCamera::drawFrame(Position position, base::Duration patternTime, int width, int height) {
    gfx::Bitmap frame(width, height);
    const double seconds = base::toSeconds(patternTime);
    // The first frame of each whole second is white.
    if (seconds - std::floor(seconds) < 1.0 / 24.0 - 1e-9) {
        frame.fill(gfx::Color(1, 1, 1, 1));
        return frame;
    }
    const bool front = position == Position::Front;
    const double shift = seconds * 60.0;
    const double cx = width * 0.5, cy = height * 0.45, rx = width * 0.28, ry = height * 0.2;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(frame.mutableData() + static_cast<std::ptrdiff_t>(y) * frame.stride());
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            std::uint32_t r, g, b;
            if (dx * dx + dy * dy <= 1.0) {
                // Skin: passes the beauty filter's first rule.
                r = 220, g = 170, b = 140;
            } else {
                const int stripe = static_cast<int>((x + (front ? shift : -shift)) / 24.0) & 1;
                // Front: blues; back: greens. A marker on the left edge tells mirrored pictures apart.
                const std::uint32_t base = static_cast<std::uint32_t>(40 + 120 * y / std::max(1, height));
                r = x < width / 10 ? 230 : 30;
                g = front ? 60 + stripe * 40 : base + stripe * 50;
                b = front ? base + stripe * 60 : 50;
            }
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    frame.markDirty();
    return frame;
}

}  // namespace media
