#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Broadcast/FlvPublishDebug.h"
#include "app/Broadcast/FlvUploadMessages.h"
#include "app/Broadcast/LiveNetwork.h"
#include "platform/base/Object.h"
#include "platform/base/TimePoint.h"

namespace base {
class DispatchQueue;
class Timer;
} // namespace base

class BaseRequest;
class FlvPackage;
class QVLiveFrame;
class QVLiveStream;

// What the broadcast session hears of its publisher, on the main thread.
class FlvPublisherDelegate {
public:
    virtual ~FlvPublisherDelegate() = default;
    virtual void onPublisherServerIsReadly() {}
    // Once per end of publishing: (0, nothing) after stop(); any other end is
    // a failure and carries a message ("直播已断开" when the uploader closed).
    virtual void onPublisherServerIsFinished(std::int64_t code, const std::optional<std::string>& errorMessage) {
        (void)code, (void)errorMessage;
    }
    virtual void onDataReport(std::uint32_t dataFlow, std::uint16_t bandwidth) { (void)dataFlow, (void)bandwidth; }
    virtual void onPublisherServerNetworkIsBreaken() {}
    // Pictures wait for a key frame (a connection was just accepted, or the
    // key frame came before the sound could be written): the video encoder
    // should make the next one a key frame. On the main thread or the thread
    // that published the picture.
    virtual void onPublisherWantsKeyFrame() {}
};

// The sending end of a go-live: looks up the uploader, connects and
// handshakes, hands the FLV writer the codec parameters of the first frames,
// starts the pictures of every connection with a key frame (asked of the
// encoder as the connection is accepted, not waited for), puts frames in
// timestamp order in a 10-frame window, keeps one write in flight and queues
// the rest (dropping whole groups of pictures past 1000),
// reconnects after a drop (every second, at most 120 times in a row), sends
// start-live once the first handshake is accepted and stop-live at the end.
class FlvPublisher : public LiveNetworkDelegate, public std::enable_shared_from_this<FlvPublisher> {
public:
    static constexpr std::int64_t kFirstDataTag = 100;
    static constexpr std::size_t kReorderWindow = 10;
    static constexpr std::size_t kMaxWaitingFrames = 1000;
    static constexpr int kMaxReconnections = 120;
    static constexpr const char* kUploadQueueLabel = "publish upload Queue";

    struct Key {
    private:
        Key() = default;
        friend class FlvPublisher;
    };
    explicit FlvPublisher(Key);
    ~FlvPublisher() override;
    static std::shared_ptr<FlvPublisher> create();

    void setDelegate(std::weak_ptr<FlvPublisherDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<QVLiveStream>& stream() const { return stream_; }
    void setStream(std::shared_ptr<QVLiveStream> stream) { stream_ = std::move(stream); }

    // Main thread.
    bool start();
    void stop();
    void clean();
    void reconnect();
    void requestStartLive();
    void requestStopLive();
    void requestPublishLive();
    std::string dump() const;
    double speed() const;  // kilobits per second of the last window
    void setSpeed(double speed) { storedSpeed_ = speed; }
    bool isReadly() const { return isReadly_.load(); }
    bool isReconnecting() const { return isReconnecting_; }

    // Any thread (the encoders' output threads).
    bool publishData(const std::shared_ptr<QVLiveFrame>& frame);

    // Upload queue.
    void deleteExpireFrame();

    const FlvPublishDebug& debug() const { return *debug_; }
    // The statistics report's two figures: bytes sent and bytes per second,
    // narrowed to 32 and 16 bits.
    static std::pair<std::uint32_t, std::uint16_t> dataReportFigures(double dataFlow, double currentBandwidth);
    // Frames waiting for the socket (read on the upload queue).
    std::size_t waitingFrameCount() const;

    // Settings: how long a connection and the handshake reply may take
    // before the attempt counts as a drop with ETIMEDOUT.
    void setConnectTimeout(base::Duration timeout) { connectTimeout_ = timeout; }
    void setReplyTimeout(base::Duration timeout) { replyTimeout_ = timeout; }
    // Also writes every FLV packet to Documents/flv_publish_x1.flv.
    void setEnabledWriteVideoFile(bool enabled) { enabledWriteVideoFile_ = enabled; }
    // Runs `work` on the upload queue behind the frames already handed over
    // (a test holds the queue with it).
    void runOnUploadQueueForTesting(std::function<void()> work);

    // Socket side.
    void onconnected() override;
    void ondisconnected(std::int64_t code, const std::optional<std::string>& errorMessage) override;
    void onReadData(const std::vector<std::uint8_t>& data, std::int64_t tag) override;
    void sentData(std::int64_t tag) override;

private:
    void lookupFinished(const base::ObjectPtr& reply);
    void connectToUploader(bool reconnecting);
    void replyAccepted();
    void replyFailed(std::int64_t code, std::string message);
    void prepareReconnection();
    void finish(std::int64_t code, const std::optional<std::string>& message);
    void disconnectSocket(std::int64_t reportedCode = 0);
    void cancelTimers();
    void stopAttemptTimers();
    void initForFilePath();
    std::shared_ptr<FlvPublisherDelegate> currentDelegate() const { return delegate_.lock(); }

    // Upload queue.
    void acceptIntoWindow(std::shared_ptr<QVLiveFrame> frame);
    void sendOrSkip(const std::shared_ptr<QVLiveFrame>& frame);
    void sendNextQueued();
    bool sendFrameData(const std::shared_ptr<QVLiveFrame>& frame);
    void clearUploadState();

    std::weak_ptr<FlvPublisherDelegate> delegate_;
    std::shared_ptr<QVLiveStream> stream_;
    std::shared_ptr<FlvPackage> flvPackage_;
    std::shared_ptr<LiveNetwork> liveNetwork_;
    std::shared_ptr<FlvPublishDebug> debug_;
    std::shared_ptr<base::DispatchQueue> uploadQueue_;

    // Upload queue only.
    std::deque<std::shared_ptr<QVLiveFrame>> sortSendQuery_;
    std::deque<std::shared_ptr<QVLiveFrame>> sendQuery_;
    std::atomic<std::size_t> waitingFrames_{0};
    std::int64_t currentPackageTag_ = kFirstDataTag;
    bool sendPending_ = false;
    bool isFirstFrame_ = true;  // the next frame goes out at once, nothing being in flight
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> fp_{nullptr, &std::fclose};

    // Read across threads.
    std::atomic<bool> isReadly_{false};
    // Moved on whenever the upload state is cleared (start, drop, clean-up):
    // frames handed over under an earlier value are dropped.
    std::atomic<std::uint64_t> uploadEpoch_{0};
    // Video frames wait for a key frame after every (re)connection (the video encoder's thread).
    std::atomic<bool> awaitingKeyFrame_{true};
    std::atomic<std::uint32_t> uploadStreamId_{0};
    std::atomic<bool> enabledWriteVideoFile_{false};

    // Main thread.
    bool isConnecting_ = false;
    bool isReconnecting_ = false;
    bool startLiveSuccess_ = false;
    bool publishing_ = false;          // between start and the one finished call
    bool stopRequested_ = false;
    bool handshakeAcceptedOnce_ = false;
    bool awaitingConnection_ = false;
    bool awaitingReply_ = false;
    int pendingOwnCloses_ = 0;         // our own disconnections still to be reported
    int retryTimes4netWorkBreaken_ = 0;
    double storedSpeed_ = 0;
    base::Duration connectTimeout_ = std::chrono::seconds(10);
    base::Duration replyTimeout_ = std::chrono::seconds(10);
    FlvUploadReplyReader replyReader_;
    std::shared_ptr<base::Timer> statTimer_, reconnectTimer_, startLiveTimer_, connectTimer_, replyTimer_;
    std::shared_ptr<BaseRequest> requestPublisherServerAPI_, requestLiveAPI_, requestStopLiveAPI_;
};
