#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <mutex>
#include <vector>

#include "app/Broadcast/QVLiveAACEncoder.h"

namespace base {
class DispatchQueue;
struct Notification;
}
namespace media {
class MicrophoneSource;
}

class QVAudioCapture;

class QVAudioCaptureDelegate {
public:
    virtual ~QVAudioCaptureDelegate() = default;
    // On the microphone's thread, once per recorded buffer.
    virtual void willOutputAudioData(QVAudioCapture& capture, const QVAudioBuffer& audioBuffer) = 0;
};

inline constexpr const char* QVAudioComponentFailedToCreateNotification = "QVAudioComponentFailedToCreateNotification";
inline constexpr const char* QVAudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";
inline constexpr const char* QVAudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
inline constexpr const char* QVAudioSessionInterruptionOptionKey = "AVAudioSessionInterruptionOptionKey";

// Records the microphone (the device setting "microphone": the synthetic one
// by default, "none" for no device) as interleaved 16-bit PCM in the audio
// configuration's format and hands every buffer to its delegate.
class QVAudioCapture : public std::enable_shared_from_this<QVAudioCapture> {
public:
    struct Key {
    private:
        Key() = default;
        friend class QVAudioCapture;
    };
    explicit QVAudioCapture(Key);
    ~QVAudioCapture();
    static std::shared_ptr<QVAudioCapture> create();

    void startRunning();
    // The device stops at its next buffer.
    void stopRunning();
    bool isRunning() const { return isRunning_; }
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    void setDelegate(std::weak_ptr<QVAudioCaptureDelegate> delegate);
    std::shared_ptr<QVAudioCaptureDelegate> delegate() const;
    // Whether the device is delivering (false while interrupted or stopped).
    bool isUnitStarted() const;

    void handleInterruption(const base::Notification& notification);
    void handleAudioComponentCreationFailure();

    // Posts an audio interruption as the system would, for tests.
    static void postInterruptionForTesting(bool began, bool shouldResume);

private:
    void setUp();
    void startUnit();   // on the microphone queue
    void stopUnit();    // on the microphone queue
    void onBuffer(const std::int16_t* samples, int frames, int channels);

    std::shared_ptr<base::DispatchQueue> taskQueue_;
    std::atomic<bool> isRunning_{false};
    std::atomic<bool> muted_{false};
    bool hasDevice_ = false;
    int sampleRate_ = 44100;
    int channels_ = 2;
    mutable std::mutex mutex_;
    std::weak_ptr<QVAudioCaptureDelegate> delegate_;
    std::string deviceName_;
    std::shared_ptr<media::MicrophoneSource> openedUnit_;  // opened at set-up, started by the first startUnit
    std::shared_ptr<media::MicrophoneSource> unit_;  // touched on the microphone queue
    std::atomic<bool> unitStarted_{false};
    std::atomic<bool> stopPending_{false};
    std::vector<std::int16_t> silence_;  // the microphone's thread only
};
