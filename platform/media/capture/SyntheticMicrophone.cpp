#include "platform/media/capture/SyntheticMicrophone.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <pthread.h>

#include "platform/base/Clock.h"
#include "platform/media/capture/PatternClock.h"

namespace media {

SyntheticMicrophone::SyntheticMicrophone(int sampleRate, int channels, int framesPerBuffer)
    : sampleRate_(std::max(1, sampleRate)), channels_(std::max(1, channels)), framesPerBuffer_(std::max(1, framesPerBuffer)),
      buffer_(static_cast<std::size_t>(framesPerBuffer_ * channels_)) {}

SyntheticMicrophone::~SyntheticMicrophone() { stop(); }

void SyntheticMicrophone::setBufferHandler(BufferHandler handler) { handler_ = std::move(handler); }

void SyntheticMicrophone::start() {
    if (running_.exchange(true)) return;
    {
        auto lock = wake_.lock();
        stopping_ = false;
    }
    // Started now, not when the thread first runs.
    thread_ = std::thread([this, start = base::Clock::now()] { run(start); });
}

void SyntheticMicrophone::stop() {
    if (!running_.exchange(false)) return;
    {
        auto lock = wake_.lock();
        stopping_ = true;
    }
    wake_.notifyAll();
    if (thread_.joinable()) thread_.join();
}

std::int16_t SyntheticMicrophone::sampleAt(base::Duration patternTime) {
    const double t = base::toSeconds(patternTime);
    const double intoSecond = t - std::floor(t);
    double value = 0.03 * std::sin(2 * M_PI * 330 * t);
    if (intoSecond < 0.1) value = 0.4 * std::sin(2 * M_PI * 1000 * t);
    return static_cast<std::int16_t>(std::lround(value * 32767));
}

void SyntheticMicrophone::run(base::TimePoint start) {
    pthread_setname_np(pthread_self(), "microphone");
    const auto firstSample = patternTimeAt(start);
    std::int64_t produced = 0;
    auto sampleTime = [&](std::int64_t index) {
        return std::chrono::duration_cast<base::Duration>(
            std::chrono::duration<double>(static_cast<double>(index) / sampleRate_));
    };
    while (true) {
        // The buffer is due once its last sample has been captured.
        const auto due = start + sampleTime(produced + framesPerBuffer_);
        {
            auto lock = wake_.lock();
            if (wake_.waitUntil(lock, due, [this] { return stopping_; })) return;
        }
        // After a long stall only the latest second is kept, as a device would drop.
        const auto now = base::Clock::now();
        const auto behind = static_cast<std::int64_t>(base::toSeconds(now - due) * sampleRate_);
        if (behind > sampleRate_) produced += (behind / framesPerBuffer_) * framesPerBuffer_;
        for (int i = 0; i < framesPerBuffer_; ++i) {
            const std::int16_t value = sampleAt(firstSample + sampleTime(produced + i));
            for (int c = 0; c < channels_; ++c) buffer_[static_cast<std::size_t>(i * channels_ + c)] = value;
        }
        produced += framesPerBuffer_;
        if (handler_) handler_(buffer_.data(), framesPerBuffer_, channels_);
    }
}

}  // namespace media
