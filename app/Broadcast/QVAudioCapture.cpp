#include "app/Broadcast/QVAudioCapture.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/media/capture/CaptureDevices.h"

namespace {
constexpr int kAudioCaptureFramesPerBuffer = 1024;
// Set while the microphone's own thread runs a buffer: teardown there must
// not wait for that thread.
thread_local bool tAudioCaptureInCallback = false;
}  // namespace

QVAudioCapture::QVAudioCapture(Key) : taskQueue_(base::DispatchQueue::createSerial("microphone_queue")) {}

std::shared_ptr<QVAudioCapture> QVAudioCapture::create() {
    auto capture = std::make_shared<QVAudioCapture>(Key{});
    capture->setUp();
    return capture;
}

void QVAudioCapture::setUp() {
    std::weak_ptr<QVAudioCapture> weakSelf = weak_from_this();
    base::NotificationCenter::defaultCenter().addObserver(
        this, QVAudioSessionInterruptionNotification, nullptr, [weakSelf](const base::Notification& notification) {
            if (auto self = weakSelf.lock()) self->handleInterruption(notification);
        });
    const auto configuration = QVLiveAudioStreamingConfiguration::defaultConfiguration();
    sampleRate_ = static_cast<int>(configuration->audioSampleRate);
    channels_ = static_cast<int>(std::clamp<std::int64_t>(configuration->numberOfChannels, 1, 2));
    deviceName_ = base::DeviceSettings::shared().setting("microphone").value_or("synthetic");
    auto unit = media::openMicrophoneSource(deviceName_, sampleRate_, channels_, kAudioCaptureFramesPerBuffer);
    if (!unit) spdlog::warn("microphone: {}", unit.error().description());
    hasDevice_ = unit && *unit;
    if (!hasDevice_) {
        handleAudioComponentCreationFailure();
        return;
    }
    openedUnit_ = *unit;
}

QVAudioCapture::~QVAudioCapture() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    // No queue task holds this object any more, so the unit is ours alone.
    auto unit = std::move(unit_);
    if (!unit) return;
    if (tAudioCaptureInCallback) {
        // Destroyed from the device's own buffer: its thread cannot wait for
        // itself, so the queue stops it once this buffer has returned.
        taskQueue_->async([unit] { unit->stop(); });
        return;
    }
    unit->stop();
}

void QVAudioCapture::handleAudioComponentCreationFailure() {
    base::DispatchQueue::main().async(
        [] { base::NotificationCenter::defaultCenter().post(QVAudioComponentFailedToCreateNotification); });
}

void QVAudioCapture::setDelegate(std::weak_ptr<QVAudioCaptureDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<QVAudioCaptureDelegate> QVAudioCapture::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

bool QVAudioCapture::isUnitStarted() const { return unitStarted_; }

void QVAudioCapture::startRunning() {
    if (isRunning_) return;
    std::weak_ptr<QVAudioCapture> weakSelf = weak_from_this();
    taskQueue_->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->isRunning_ = true;
        self->startUnit();
    });
}

void QVAudioCapture::stopRunning() { isRunning_ = false; }

void QVAudioCapture::startUnit() {
    if (!hasDevice_) return;
    if (unit_) {
        if (!stopPending_) return;
        // A stop asked for by the last buffer has not run yet: finish it first.
        unit_->stop();
        unit_.reset();
    }
    stopPending_ = false;
    std::shared_ptr<media::MicrophoneSource> unit = std::move(openedUnit_);
    if (!unit) {
        auto reopened = media::openMicrophoneSource(deviceName_, sampleRate_, channels_, kAudioCaptureFramesPerBuffer);
        if (!reopened || !*reopened) {
            spdlog::warn("microphone: {} no longer opens", deviceName_);
            return;
        }
        unit = *reopened;
    }
    std::weak_ptr<QVAudioCapture> weakSelf = weak_from_this();
    unit->setBufferHandler([weakSelf](const std::int16_t* samples, int frames, int channels) {
        auto self = weakSelf.lock();
        if (!self) return;
        tAudioCaptureInCallback = true;
        self->onBuffer(samples, frames, channels);
        self.reset();  // may be the last owner: destroyed while the flag is up
        tAudioCaptureInCallback = false;
    });
    unitStarted_ = true;
    unit->start();
    unit_ = std::move(unit);
}

void QVAudioCapture::stopUnit() {
    unitStarted_ = false;
    stopPending_ = false;
    if (!unit_) return;
    unit_->stop();
    unit_.reset();
}

void QVAudioCapture::onBuffer(const std::int16_t* samples, int frames, int channels) {
    if (!isRunning_) {
        // Never wait here: the queue's stop waits for this very thread.
        if (!stopPending_.exchange(true)) {
            std::weak_ptr<QVAudioCapture> weakSelf = weak_from_this();
            taskQueue_->async([weakSelf] {
                auto self = weakSelf.lock();
                if (self && self->stopPending_ && !self->isRunning_) self->stopUnit();
            });
        }
        return;
    }
    if (!unitStarted_) return;
    const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    const std::int16_t* data = samples;
    if (muted_) {
        silence_.assign(count, 0);
        data = silence_.data();
    }
    QVAudioBuffer buffer;
    buffer.numberOfChannels = static_cast<std::uint32_t>(channels);
    buffer.dataByteSize = static_cast<std::uint32_t>(count * sizeof(std::int16_t));
    buffer.data = data;
    if (auto target = delegate()) target->willOutputAudioData(*this, buffer);
}

void QVAudioCapture::handleInterruption(const base::Notification& notification) {
    if (!notification.userInfo) return;
    auto type = notification.userInfo->objectForKeyAs<base::Number>(QVAudioSessionInterruptionTypeKey);
    if (!type) return;
    std::weak_ptr<QVAudioCapture> weakSelf = weak_from_this();
    if (type->longLongValue() == 1) {
        if (!isRunning_) return;
        unitStarted_ = false;  // nothing more is delivered from now on
        taskQueue_->async([weakSelf] {
            if (auto self = weakSelf.lock()) self->stopUnit();
        });
    } else if (type->longLongValue() == 0) {
        auto option = notification.userInfo->objectForKeyAs<base::Number>(QVAudioSessionInterruptionOptionKey);
        if (!option || option->longLongValue() != 1 || !isRunning_) return;
        taskQueue_->async([weakSelf] {
            if (auto self = weakSelf.lock()) self->startUnit();
        });
    }
}

void QVAudioCapture::postInterruptionForTesting(bool began, bool shouldResume) {
    auto info = base::Dictionary::make({{QVAudioSessionInterruptionTypeKey, base::Number::make(began ? 1 : 0)},
                                        {QVAudioSessionInterruptionOptionKey, base::Number::make(shouldResume ? 1 : 0)}});
    base::NotificationCenter::defaultCenter().post(QVAudioSessionInterruptionNotification, nullptr, info);
}
