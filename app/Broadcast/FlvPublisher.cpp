#include "app/Broadcast/FlvPublisher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/Broadcast/FlvFrameDropping.h"
#include "app/Broadcast/FlvPackage.h"
#include "app/Broadcast/QVLiveFrame.h"
#include "app/Broadcast/QVLiveStream.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"

namespace {

constexpr base::Duration kStatInterval = std::chrono::seconds(10);
constexpr base::Duration kReconnectDelay = std::chrono::seconds(1);
constexpr base::Duration kStartLiveDelay = std::chrono::seconds(3);
constexpr const char* kLookupFailedText = "获取流媒体信息失败";
constexpr const char* kConnectFailedText = "连接socket失败";
constexpr const char* kReceiverClosedText = "直播已断开";

std::string publisherText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// The lookup answers bare JSON; the request may hand it on as bytes.
std::shared_ptr<base::Dictionary> publisherLookupParams(const base::ObjectPtr& reply) {
    base::ObjectPtr object = reply;
    if (auto bytes = base::as<base::Data>(reply)) {
        auto parsed = base::Json::parse(bytes->view());
        object = parsed.ok() ? parsed.value() : nullptr;
    }
    auto dictionary = base::as<base::Dictionary>(object);
    return dictionary ? base::as<base::Dictionary>(dictionary->objectForKey("params")) : nullptr;
}

double publisherNowMs() {
    return std::chrono::duration<double, std::milli>(base::Clock::now().time_since_epoch()).count();
}

} // namespace

FlvPublisher::FlvPublisher(Key)
    : flvPackage_(std::make_shared<FlvPackage>()),
      liveNetwork_(LiveNetwork::create()),
      debug_(std::make_shared<FlvPublishDebug>()),
      uploadQueue_(base::DispatchQueue::createSerial(kUploadQueueLabel)) {}

FlvPublisher::~FlvPublisher() {
    cancelTimers();
    if (requestPublisherServerAPI_) requestPublisherServerAPI_->cancel();
    if (requestLiveAPI_) requestLiveAPI_->cancel();
    liveNetwork_->disconnect();
}

std::shared_ptr<FlvPublisher> FlvPublisher::create() {
    auto publisher = std::make_shared<FlvPublisher>(Key{});
    publisher->liveNetwork_->setDelegate(publisher);
    return publisher;
}

// ---- start, stop, clean-up (main thread) ----

bool FlvPublisher::start() {
    if (!stream_) return false;
    if (isConnecting_ || isReadly_) return false;
    isReadly_ = false;
    retryTimes4netWorkBreaken_ = 0;
    flvPackage_->setVideoSize(stream_->videoSize());
    clearUploadState();
    if (enabledWriteVideoFile_) initForFilePath();
    debug_->resetForStart();
    publishing_ = true;
    stopRequested_ = false;
    handshakeAcceptedOnce_ = false;
    requestPublishLive();
    isConnecting_ = true;
    return true;
}

void FlvPublisher::stop() {
    requestStopLive();
    stopRequested_ = true;
    const bool closing = liveNetwork_->disconnect();
    if (closing) {
        // The socket's closing comes back as a drop with code 0 and ends it.
        ++pendingOwnCloses_;
        clean();
        return;
    }
    clean();
    finish(0, std::nullopt);
}

void FlvPublisher::clean() {
    isReadly_ = false;
    isConnecting_ = false;
    isReconnecting_ = false;
    awaitingConnection_ = false;
    awaitingReply_ = false;
    retryTimes4netWorkBreaken_ = 0;
    debug_->resetForStart();
    if (requestLiveAPI_) requestLiveAPI_->cancel();
    requestLiveAPI_.reset();
    if (requestPublisherServerAPI_) requestPublisherServerAPI_->cancel();
    requestPublisherServerAPI_.reset();
    startLiveSuccess_ = false;
    flvPackage_->reset();
    cancelTimers();
    clearUploadState();
}

void FlvPublisher::clearUploadState() {
    // Frames handed over before this moment belong to the connection that
    // ends; the upload queue may still hold some of them, and they must
    // neither reach the next connection nor take its first send.
    ++uploadEpoch_;
    uploadQueue_->async([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        self->isFirstFrame_ = true;
        self->currentPackageTag_ = kFirstDataTag;
        self->sendPending_ = false;
        self->sendQuery_.clear();
        self->sortSendQuery_.clear();
        self->waitingFrames_ = 0;
    });
}

void FlvPublisher::cancelTimers() {
    for (auto* timer : {&statTimer_, &reconnectTimer_, &startLiveTimer_, &connectTimer_, &replyTimer_}) {
        if (*timer) (*timer)->invalidate();
        timer->reset();
    }
}

void FlvPublisher::stopAttemptTimers() {
    for (auto* timer : {&connectTimer_, &replyTimer_}) {
        if (*timer) (*timer)->invalidate();
        timer->reset();
    }
}

void FlvPublisher::finish(std::int64_t code, const std::optional<std::string>& message) {
    if (!publishing_) return;
    publishing_ = false;
    if (auto delegate = currentDelegate()) delegate->onPublisherServerIsFinished(code, message);
}

void FlvPublisher::disconnectSocket(std::int64_t reportedCode) {
    if (liveNetwork_->disconnect(reportedCode) && reportedCode == 0) ++pendingOwnCloses_;
}

// ---- lookup, connection and handshake (main thread) ----

void FlvPublisher::requestPublishLive() {
    if (!stream_) return;
    if (requestPublisherServerAPI_) requestPublisherServerAPI_->cancel();
    requestPublisherServerAPI_ = BaseRequest::create(
        publisherText(stream_->url), nullptr, kQVRequestTypeGet,
        [weak = weak_from_this()](const base::ObjectPtr&, const base::ObjectPtr& data,
                                  const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            self->requestPublisherServerAPI_.reset();
            if (error) {
                self->finish(0, titleForError(*error));
                LiveHouseRequestManager::sendErrorLiveReport(nullptr, 202, nullptr, nullptr);
                return;
            }
            self->lookupFinished(data);
        });
    requestPublisherServerAPI_->run();
}

void FlvPublisher::lookupFinished(const base::ObjectPtr& reply) {
    auto params = publisherLookupParams(reply);
    const ModelValueDictionary lookup(params.get());
    const std::string host = publisherText(stringForKey(lookup, "uploader_ip"));
    const std::int64_t port = longLongForKey(lookup, "uploader_port");
    const std::string streamId = publisherText(stringForKey(lookup, "stream_id", base::String::make("0")));
    const std::string token = publisherText(stringForKey(lookup, "token"));
    const auto uploadId = FlvUploadStreamId(streamId);
    if (!uploadId || token.size() > kFlvUploadTokenFieldSize) {
        spdlog::warn("publisher: the uploader lookup gave an unusable stream id or token");
        finish(0, std::string(kLookupFailedText));
        LiveHouseRequestManager::sendErrorLiveReport(nullptr, 202, nullptr, nullptr);
        return;
    }
    stream_->host = base::String::make(host);
    stream_->port = port;
    stream_->streamId = base::String::make(streamId);
    stream_->token = base::String::make(token);
    uploadStreamId_ = *uploadId;
    connectToUploader(false);
}

void FlvPublisher::connectToUploader(bool reconnecting) {
    replyReader_.reset(uploadStreamId_);
    if (!liveNetwork_->connect(publisherText(stream_->host), static_cast<std::int32_t>(stream_->port))) {
        spdlog::warn("publisher: the socket refused the connect request{}", reconnecting ? " (reconnecting)" : "");
        LiveHouseRequestManager::sendErrorLiveReport(stream_, 203, nullptr, nullptr);
        clean();
        finish(0, std::string(kConnectFailedText));
        return;
    }
    awaitingConnection_ = true;
    stopAttemptTimers();
    connectTimer_ = base::Timer::scheduled(connectTimeout_, false, [weak = weak_from_this()](base::Timer&) {
        if (auto self = weak.lock(); self && self->awaitingConnection_) {
            spdlog::warn("publisher: connecting to the uploader timed out");
            self->liveNetwork_->disconnect(ETIMEDOUT);
        }
    });
}

void FlvPublisher::onconnected() {
    if (!awaitingConnection_) return;
    awaitingConnection_ = false;
    const auto handshake = FlvUploadHandshake(uploadStreamId_, FlvUploadUserId(publisherText(stream_->userId)),
                                              publisherText(stream_->token));
    liveNetwork_->sendData(handshake.data(), handshake.size(), 0);
    awaitingReply_ = true;
    stopAttemptTimers();
    replyTimer_ = base::Timer::scheduled(replyTimeout_, false, [weak = weak_from_this()](base::Timer&) {
        if (auto self = weak.lock(); self && self->awaitingReply_) {
            spdlog::warn("publisher: the uploader's handshake reply timed out");
            self->awaitingReply_ = false;
            self->liveNetwork_->disconnect(ETIMEDOUT);
        }
    });
}

void FlvPublisher::onReadData(const std::vector<std::uint8_t>& data, std::int64_t) {
    if (isReadly_ || !awaitingReply_) return;
    switch (replyReader_.add(data.data(), data.size())) {
    case FlvUploadReplyReader::Outcome::NeedMore: return;
    case FlvUploadReplyReader::Outcome::Accepted: replyAccepted(); return;
    case FlvUploadReplyReader::Outcome::Refused: replyFailed(1, "请求流不合法"); return;
    case FlvUploadReplyReader::Outcome::Garbage: replyFailed(0, "服务器返回异常数据"); return;
    }
}

void FlvPublisher::replyAccepted() {
    awaitingReply_ = false;
    stopAttemptTimers();
    // Before readiness: whoever sees it ready also sees the wait for a key frame.
    awaitingKeyFrame_ = true;
    isReadly_ = true;
    isConnecting_ = false;
    isReconnecting_ = false;
    statTimer_ = base::Timer::scheduled(kStatInterval, true, [weak = weak_from_this()](base::Timer&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->currentDelegate()) {
            const auto [dataFlow, bandwidth] =
                dataReportFigures(self->debug_->dataFlow.load(), self->debug_->currentBandwidth.load());
            delegate->onDataReport(dataFlow, bandwidth);
        }
    });
    if (auto delegate = currentDelegate()) {
        delegate->onPublisherWantsKeyFrame();
        delegate->onPublisherServerIsReadly();
    }
    retryTimes4netWorkBreaken_ = 0;
    // The platform hears "live" only once a stream really arrives.
    if (!handshakeAcceptedOnce_) {
        handshakeAcceptedOnce_ = true;
        startLiveTimer_ = base::Timer::scheduled(kStartLiveDelay, false, [weak = weak_from_this()](base::Timer&) {
            if (auto self = weak.lock()) self->requestStartLive();
        });
    }
}

void FlvPublisher::replyFailed(std::int64_t code, std::string message) {
    spdlog::warn("publisher: the uploader refused the handshake ({})", message);
    clean();
    disconnectSocket();
    finish(code, message);
    LiveHouseRequestManager::sendErrorLiveReport(stream_, 204, nullptr, nullptr);
}

// ---- drops and reconnection (main thread) ----

void FlvPublisher::ondisconnected(std::int64_t code, const std::optional<std::string>& errorMessage) {
    if (code == 0 && pendingOwnCloses_ > 0) {
        --pendingOwnCloses_;
        // Our own closing: after stop it is the end of publishing; after a
        // failure already reported, nothing more.
        if (stopRequested_) {
            clean();
            finish(0, std::nullopt);
        }
        return;
    }
    if (!publishing_) return;
    awaitingConnection_ = false;
    awaitingReply_ = false;
    stopAttemptTimers();
    if (code == 0) {
        // A close nobody asked for: the broadcast has failed, whatever the
        // receiver's manners.
        spdlog::warn("publisher: the uploader closed the connection");
        clean();
        finish(0, errorMessage.value_or(kReceiverClosedText));
        return;
    }
    const int earlierDrops = retryTimes4netWorkBreaken_;
    retryTimes4netWorkBreaken_ = earlierDrops + 1;
    if (earlierDrops >= kMaxReconnections || isReconnecting_) {
        clean();
        finish(code, errorMessage);
    } else {
        prepareReconnection();
    }
    if (retryTimes4netWorkBreaken_ >= kMaxReconnections)
        LiveHouseRequestManager::sendErrorLiveReport(stream_, 205, nullptr, nullptr);
}

void FlvPublisher::prepareReconnection() {
    isReadly_ = false;
    isConnecting_ = false;
    isReconnecting_ = true;
    if (statTimer_) statTimer_->invalidate();
    statTimer_.reset();
    clearUploadState();
    disconnectSocket();
    flvPackage_->reset();
    if (reconnectTimer_) reconnectTimer_->invalidate();
    reconnectTimer_ = base::Timer::scheduled(kReconnectDelay, false, [weak = weak_from_this()](base::Timer&) {
        if (auto self = weak.lock()) self->reconnect();
    });
    if (auto delegate = currentDelegate()) delegate->onPublisherServerNetworkIsBreaken();
}

void FlvPublisher::reconnect() {
    if (reconnectTimer_) reconnectTimer_->invalidate();
    reconnectTimer_.reset();
    isReconnecting_ = false;
    if (isReadly_ || liveNetwork_->isConnected() || !stream_ || !publishing_) return;
    connectToUploader(true);
}

// ---- start-live and stop-live (main thread) ----

void FlvPublisher::requestStartLive() {
    if (!stream_) return;
    if (requestLiveAPI_) requestLiveAPI_->cancel();
    const std::string now = fmt::format("{:f}", std::chrono::duration<double, std::milli>(
                                                     base::Clock::wallClockNow().time_since_epoch())
                                                     .count());
    requestLiveAPI_ = HomeRequestManager::sendStartLive(
        now, publisherText(stream_->roomId),
        [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->startLiveSuccess_ = true;
        },
        [weak = weak_from_this()](const base::Error&) {
            auto self = weak.lock();
            if (!self) return;
            // A broadcast the platform does not know of cannot go on.
            self->requestLiveAPI_.reset();
            self->disconnectSocket();
            self->clean();
            self->finish(0, std::string());
        });
}

void FlvPublisher::requestStopLive() {
    if (!startLiveSuccess_ || !stream_) return;
    if (requestStopLiveAPI_) requestStopLiveAPI_->cancel();
    requestStopLiveAPI_ = HomeRequestManager::sendStoptLive(publisherText(stream_->roomId), [] {}, nullptr);
}

// ---- frames (any thread, then the upload queue) ----

bool FlvPublisher::publishData(const std::shared_ptr<QVLiveFrame>& frame) {
    // Read before readiness: a connection that ends meanwhile has moved it on.
    const std::uint64_t epoch = uploadEpoch_.load();
    if (!frame || !isReadly_) return false;
    const auto bytesOf = [](const std::shared_ptr<base::Data>& data) { return data ? data->bytes() : nullptr; };
    const auto lengthOf = [](const std::shared_ptr<base::Data>& data) {
        return data ? static_cast<std::int32_t>(std::min<std::size_t>(data->length(), INT32_MAX)) : 0;
    };
    if (frame->isAudio() && !flvPackage_->isInitedAudioInfo()) {
        if (flvPackage_->initAudioInfo(bytesOf(frame->exData1), lengthOf(frame->exData1)))
            debug_->isCapturedAudioData = true;
        return true;
    }
    if (frame->isVideo() && !flvPackage_->isInitedVideoInfo()) {
        if (flvPackage_->initVideoInfo(bytesOf(frame->exData1), lengthOf(frame->exData1), bytesOf(frame->exData2),
                                       lengthOf(frame->exData2)))
            debug_->isCapturedVideoData = true;
        // The frame itself goes on: a key frame follows the sequence headers.
    }
    const bool writable = flvPackage_->isInitedAudioInfo() && flvPackage_->isInitedVideoInfo();
    if (frame->isVideo() && awaitingKeyFrame_ &&
        (!writable || frame->frameType != QVLiveFrame::kVideoKeyFrame)) {
        // A receiver decodes nothing before a key frame: pictures start with
        // one, asked for now rather than waited for on the encoder's schedule.
        if (auto delegate = currentDelegate()) delegate->onPublisherWantsKeyFrame();
        return true;
    }
    if (writable) {
        if (frame->isVideo()) awaitingKeyFrame_ = false;
        uploadQueue_->async([weak = weak_from_this(), frame, epoch] {
            auto self = weak.lock();
            if (self && epoch == self->uploadEpoch_.load()) self->acceptIntoWindow(frame);
        });
    }
    return true;
}

void FlvPublisher::acceptIntoWindow(std::shared_ptr<QVLiveFrame> frame) {
    const std::size_t before = sortSendQuery_.size();
    sortSendQuery_.push_back(std::move(frame));
    if (before < kReorderWindow) return;
    std::stable_sort(sortSendQuery_.begin(), sortSendQuery_.end(),
                     [](const auto& a, const auto& b) { return a->timestamp < b->timestamp; });
    auto next = std::move(sortSendQuery_.front());
    sortSendQuery_.pop_front();
    while (sendQuery_.size() >= kMaxWaitingFrames) deleteExpireFrame();
    if (std::exchange(isFirstFrame_, false) || sendPending_) {
        sendOrSkip(next);
    } else {
        sendQuery_.push_back(std::move(next));
    }
    waitingFrames_ = sendQuery_.size();
}

void FlvPublisher::deleteExpireFrame() {
    FlvDropExpiredFrames(sendQuery_, kMaxWaitingFrames);
    waitingFrames_ = sendQuery_.size();
}

void FlvPublisher::sendOrSkip(const std::shared_ptr<QVLiveFrame>& frame) {
    if (sendFrameData(frame)) return;
    // Refused by the writer: nothing is in flight, so the socket is free.
    sendPending_ = true;
    sendNextQueued();
}

void FlvPublisher::sendNextQueued() {
    while (!sendQuery_.empty()) {
        auto frame = std::move(sendQuery_.front());
        sendQuery_.pop_front();
        waitingFrames_ = sendQuery_.size();
        if (sendFrameData(frame)) return;
    }
}

bool FlvPublisher::sendFrameData(const std::shared_ptr<QVLiveFrame>& frame) {
    bool handedOver = false;
    auto completion = [&](const std::uint8_t* bytes, std::size_t length) {
        if (fp_ && length) std::fwrite(bytes, 1, length, fp_.get());
        std::vector<std::uint8_t> message(kFlvUploadDataHeaderSize + length);
        FlvUploadWriteDataHeader(message.data(), uploadStreamId_, static_cast<std::uint32_t>(length));
        if (length) std::memcpy(message.data() + kFlvUploadDataHeaderSize, bytes, length);
        const double size = static_cast<double>(message.size());
        sendPending_ = false;
        liveNetwork_->sendData(std::move(message), currentPackageTag_++);
        handedOver = true;
        debug_->dataFlow = debug_->dataFlow.load() + size;
        if (frame->isVideo()) ++debug_->capturedVideoCount;
        else ++debug_->capturedAudioCount;
        const double now = publisherNowMs();
        if (now - debug_->bandwidthTs.load() < 1000) {
            debug_->bandwidth = debug_->bandwidth.load() + size;
        } else {
            debug_->currentBandwidth = debug_->bandwidth.load();
            debug_->bandwidth = size;
            debug_->bandwidthTs = now;
        }
    };
    const std::uint8_t* bytes = frame->data ? frame->data->bytes() : nullptr;
    const std::size_t length = frame->data ? frame->data->length() : 0;
    const auto len = static_cast<std::int32_t>(std::min<std::size_t>(length, INT32_MAX));
    if (frame->isVideo())
        flvPackage_->writeH264Packet(frame->frameType == QVLiveFrame::kVideoKeyFrame, bytes, len, frame->timestamp,
                                     completion);
    else
        flvPackage_->writeAACPacket(bytes, len, frame->timestamp, completion);
    return handedOver;
}

void FlvPublisher::sentData(std::int64_t tag) {
    if (tag < kFirstDataTag) return;
    uploadQueue_->async([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        self->sendPending_ = true;
        self->sendNextQueued();
    });
}

std::size_t FlvPublisher::waitingFrameCount() const { return waitingFrames_.load(); }

// ---- reports ----

std::pair<std::uint32_t, std::uint16_t> FlvPublisher::dataReportFigures(double dataFlow, double currentBandwidth) {
    // Whole bytes first, then the report's widths, which keep the low bits as
    // an integer narrowing does (a double out of their range would be undefined).
    auto whole = [](double value) -> std::uint64_t {
        if (!(value > 0)) return 0;
        if (value >= 18446744073709551615.0) return UINT64_MAX;
        return static_cast<std::uint64_t>(value);
    };
    return {static_cast<std::uint32_t>(whole(dataFlow)), static_cast<std::uint16_t>(whole(currentBandwidth))};
}

double FlvPublisher::speed() const { return debug_->currentBandwidth.load() / 1000.0 * 8.0; }

std::string FlvPublisher::dump() const {
    const auto size = stream_ ? stream_->videoSize() : gfx::Size{};
    const auto bitRate = QVLiveVideoStreamingConfiguration::defaultConfiguration()->videoBitRate;
    return fmt::format(" 流id:{} \r\n 上传服务器:{} \r\n 设定码率:{} kbps\r\n 码率:{:.1f} kbps\r\n 流量:{} kbps\r\n "
                       "视频帧发送个数:{}\r\n 音频帧发送个数:{}\r\n 未发送个数:{}\r\n 视频设备状态:{}\r\n "
                       "声音设备状态:{}\r\n 当前清晰度:{:.2f} {:.2f} \r\n ",
                       stream_ ? publisherText(stream_->streamId) : std::string("(null)"),
                       stream_ ? publisherText(stream_->url) : std::string("(null)"), bitRate / 1024,
                       static_cast<float>(debug_->currentBandwidth.load() / 1000.0 * 8.0),
                       static_cast<long>(debug_->dataFlow.load()) / 1000 * 8, debug_->capturedVideoCount.load(),
                       debug_->capturedAudioCount.load(), waitingFrames_.load(),
                       debug_->isCapturedVideoData.load() ? 1 : 0, debug_->isCapturedAudioData.load() ? 1 : 0,
                       size.width, size.height);
}

void FlvPublisher::runOnUploadQueueForTesting(std::function<void()> work) { uploadQueue_->async(std::move(work)); }

void FlvPublisher::initForFilePath() {
    const auto path = base::AppFolders::documents() / "flv_publish_x1.flv";
    uploadQueue_->async([weak = weak_from_this(), path] {
        auto self = weak.lock();
        if (!self) return;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        self->fp_.reset(std::fopen(path.c_str(), "wb"));
    });
}
