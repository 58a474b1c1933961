#include "app/Broadcast/QVLiveStreamingSession.h"

#include <chrono>

#include <fmt/format.h>

#include "app/AppBox/QVSystemDiagnosis/QVNetGetAddress.h"
#include "app/Broadcast/QVLiveAudioStreamingConfiguration.h"
#include "app/Broadcast/QVLiveStream.h"
#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Tools/Category/ApplicationQVAdd.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

// Network breaks over the whole process; main thread only.
int gSessionNetworkBreaks = 0;

QVLiveStreamingSession::NetworkBannerPresenter& sessionBannerPresenter() {
    static QVLiveStreamingSession::NetworkBannerPresenter presenter;
    return presenter;
}

std::shared_ptr<base::String> sessionText(std::string_view text) { return base::String::make(text); }

std::string sessionStreamText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::optional<std::string> sessionNetName() {
    switch (QVNetGetAddress::getNetworkTypeFromStatusBar()) {
    case 1: return "2G";
    case 2: return "3G";
    case 3: return "4G";
    case 4: return "5G";
    case 5: return "wifi";
    default: return std::nullopt;
    }
}

std::string sessionLogTime() {
    const auto ms = std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(
                        base::Clock::wallClockNow().time_since_epoch())
                        .count();
    return fmt::format("{:.0f}", ms);
}

double sessionMemoryGiB() { return static_cast<double>(DeviceQVAdd::memoryTotal()) / 1024.0 / 1024.0 / 1024.0; }

}  // namespace

QVLiveStreamingSession::QVLiveStreamingSession(Key) {}

std::shared_ptr<QVLiveStreamingSession> QVLiveStreamingSession::create() {
    auto session = std::make_shared<QVLiveStreamingSession>(Key{});
    session->setUp();
    return session;
}

void QVLiveStreamingSession::setUp() {
    captureSource_ = QVLiveCaptureSource::create();
    captureSource_->setDelegate(std::static_pointer_cast<QVLiveCaptureSourceDelegate>(shared_from_this()));
    videoConfiguration_ = QVLiveVideoStreamingConfiguration::defaultConfiguration();
    audioConfiguration_ = QVLiveAudioStreamingConfiguration::defaultConfiguration();
    publisher_ = FlvPublisher::create();
    publisher_->setDelegate(std::static_pointer_cast<FlvPublisherDelegate>(shared_from_this()));
}

QVLiveStreamingSession::~QVLiveStreamingSession() {
    std::shared_ptr<QVLiveH264EncoderInterface> video;
    std::shared_ptr<QVLiveAACEncoderInterface> audio;
    {
        std::lock_guard lock(encoderMutex_);
        video = std::move(videoEncoder_);
        audio = std::move(audioEncoder_);
    }
    if (video) video->stopEncoder();
    if (audio) audio->stopEncoder();
    if (upLoading_ && stream_ && publisher_) publisher_->stop();
}

void QVLiveStreamingSession::setIsRunning(bool running) {
    if (running == isRunning_) return;
    isRunning_ = running;
    captureSource_->setIsRunning(running);
}

void QVLiveStreamingSession::setPreView(const std::shared_ptr<ui::View>& view) {
    preView_ = view;
    captureSource_->setPreView(view);
}

void QVLiveStreamingSession::setUpLoading(bool upLoading) {
    if (upLoading == upLoading_) return;
    upLoading_ = upLoading;
    if (!stream_) return;
    captureSource_->setUpLoading(upLoading);
    if (upLoading) {
        finishedError_.reset();
        publisher_->setStream(stream_);
        publisher_->start();
        auto video = QVLiveH264Encoder::initWithVideoStreamConfiguration(videoConfiguration_);
        video->setDelegate(std::static_pointer_cast<QVLiveH264EncodeDelegate>(shared_from_this()));
        auto audio = QVLiveAACEncoder::initWithAudioStreamConfiguration(audioConfiguration_);
        audio->setDelegate(std::static_pointer_cast<QVLiveAACEncodeDelegate>(shared_from_this()));
        std::lock_guard lock(encoderMutex_);
        videoEncoder_ = std::move(video);
        audioEncoder_ = std::move(audio);
        return;
    }
    publisher_->stop();
    std::shared_ptr<QVLiveH264EncoderInterface> video;
    std::shared_ptr<QVLiveAACEncoderInterface> audio;
    {
        std::lock_guard lock(encoderMutex_);
        video = std::move(videoEncoder_);
        audio = std::move(audioEncoder_);
    }
    if (video) video->stopEncoder();
    if (audio) audio->stopEncoder();
}

bool QVLiveStreamingSession::hasEncoders() const {
    std::lock_guard lock(encoderMutex_);
    return videoEncoder_ && audioEncoder_;
}

void QVLiveStreamingSession::setCaptureDevicePosition(QVLiveCaptureSource::Position position) {
    captureSource_->setCaptureDevicePosition(position);
}

QVLiveCaptureSource::Position QVLiveStreamingSession::captureDevicePosition() const {
    return captureSource_->captureDevicePosition();
}

void QVLiveStreamingSession::setTorchOn(bool on) { captureSource_->setTorchOn(on); }
bool QVLiveStreamingSession::isTorchOn() const { return captureSource_->isTorchOn(); }
void QVLiveStreamingSession::setBeautyFace(bool beautyFace) { captureSource_->setBeautyFace(beautyFace); }
bool QVLiveStreamingSession::isBeautyFace() const { return captureSource_->isBeautyFace(); }
void QVLiveStreamingSession::setMuted(bool muted) { captureSource_->setMuted(muted); }
bool QVLiveStreamingSession::isMuted() const { return captureSource_->muted(); }
std::string QVLiveStreamingSession::preViewDebug() const { return publisher_->dump(); }

void QVLiveStreamingSession::didOutputVideoPixelBuffer(const std::shared_ptr<const gfx::Bitmap>& pixelBuffer,
                                                       const void* pixelBytes, std::uint64_t timeStamp) {
    std::shared_ptr<QVLiveH264EncoderInterface> encoder;
    {
        std::lock_guard lock(encoderMutex_);
        encoder = videoEncoder_;
    }
    if (encoder && captureSource_->upLoading()) encoder->encodeImageBuffer(pixelBuffer, pixelBytes, timeStamp);
}

void QVLiveStreamingSession::didOutputAudioData(const QVAudioBuffer& audioData, std::uint64_t timeStamp) {
    std::shared_ptr<QVLiveAACEncoderInterface> encoder;
    {
        std::lock_guard lock(encoderMutex_);
        encoder = audioEncoder_;
    }
    if (encoder && captureSource_->upLoading()) encoder->encodeAudioData(audioData, timeStamp);
}

void QVLiveStreamingSession::didVideoEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>&) {
    if (frame && publisher_->isReadly()) publisher_->publishData(frame);
}

void QVLiveStreamingSession::didAudioEncoder(const std::shared_ptr<QVLiveFrame>& frame, const std::optional<base::Error>&) {
    if (frame && publisher_->isReadly()) publisher_->publishData(frame);
}

void QVLiveStreamingSession::onPublisherServerIsFinished(std::int64_t code, const std::optional<std::string>& errorMessage) {
    // Only a stop ends without a message; every other end is a failure.
    if (code != 0 || errorMessage) finishedError_ = errorMessage.value_or("");
    if (errorBlock_) errorBlock_();
}

void QVLiveStreamingSession::onPublisherWantsKeyFrame() {
    std::shared_ptr<QVLiveH264EncoderInterface> encoder;
    {
        std::lock_guard lock(encoderMutex_);
        encoder = videoEncoder_;
    }
    if (encoder) encoder->requestKeyFrame();
}

void QVLiveStreamingSession::onPublisherServerNetworkIsBreaken() {
    const int taken = gSessionNetworkBreaks++;
    if (taken != 10) return;
    gSessionNetworkBreaks = 0;
    if (const auto& presenter = sessionBannerPresenter())
        presenter(QVColorFromRGBA(255, 216, 98, 0.9), "你的网络好像不稳定哦，请检查后再试试吧...", 0);
}

void QVLiveStreamingSession::setNetworkBannerPresenter(NetworkBannerPresenter presenter) {
    sessionBannerPresenter() = std::move(presenter);
}

void QVLiveStreamingSession::resetNetworkBreakCounter() { gSessionNetworkBreaks = 0; }

std::shared_ptr<base::Dictionary> QVLiveStreamingSession::clientInfo(bool withCameraName) const {
    auto info = base::MutableDictionary::make();
    info->setObjectForKey(sessionText("101"), "appId");
    info->setObjectForKey(sessionText("app_i"), "UserSrcType");
    info->setObjectForKey(sessionText(stream_ ? sessionStreamText(stream_->streamId) : ""), "streamId");
    info->setObjectForKey(sessionText(stream_ ? sessionStreamText(stream_->alias) : ""), "alias");
    info->setObjectForKey(
        sessionText(fmt::format("{}_{}", ApplicationQVAdd::appVersion(), ApplicationQVAdd::appBuildVersion())),
        "appVersion");
    info->setObjectForKey(sessionText("ios_" + ToolsHelper::shareInstance().getCurrentDevice()), "osVersion");
    info->setObjectForKey(sessionText(DeviceQVAdd::deviceID().value_or("")), "deviceToken");
    if (withCameraName)
        info->setObjectForKey(
            sessionText(captureDevicePosition() == QVLiveCaptureSource::Position::Back ? "后置" : "前置"), "cameraName");
    return info;
}

std::shared_ptr<base::Dictionary> QVLiveStreamingSession::startReportDataInfo() const {
    auto info = base::MutableDictionary::make();
    if (auto net = sessionNetName()) info->setObjectForKey(sessionText(*net), "net");
    info->setObjectForKey(sessionText("plugin.system"), "category");
    info->setObjectForKey(sessionText(stream_ ? sessionStreamText(stream_->roomId) : ""), "room");
    info->setObjectForKey(sessionText(DeviceQVAdd::CPUType().value_or("(null)")), "cpu");
    auto& helper = ToolsHelper::shareInstance();
    info->setObjectForKey(sessionText(fmt::format("device::{}|system::{}|version::{}", helper.getCurrentSystem(),
                                                  helper.getCurrentDevice(), ApplicationQVAdd::appVersion())),
                          "userAgent");
    info->setObjectForKey(sessionText(fmt::format("{:.2f}", sessionMemoryGiB())), "memory");
    std::string dns;
    for (const auto& server : QVNetGetAddress::outPutDNSServers()) dns += server + " ";
    info->setObjectForKey(sessionText(dns), "DNS");
    info->setObjectForKey(sessionText(""), "extra");
    info->setObjectForKey(sessionText(sessionLogTime()), "logtime");
    return info;
}

std::shared_ptr<base::Dictionary> QVLiveStreamingSession::speedReportDataInfo() const {
    auto info = base::MutableDictionary::make();
    info->setObjectForKey(sessionText("plugin.sendSpeed"), "category");
    info->setObjectForKey(sessionText(stream_ ? sessionStreamText(stream_->roomId) : ""), "room");
    info->setObjectForKey(base::Number::make(static_cast<float>(ApplicationQVAdd::cpuUsage() * 100)), "cpuUsage");
    info->setObjectForKey(base::Number::make(0), "cpuAllusage");
    const double total = static_cast<double>(DeviceQVAdd::memoryTotal());
    const double usage = total > 0 ? static_cast<double>(ApplicationQVAdd::memoryUsage()) / total * 100 : 0;
    info->setObjectForKey(sessionText(fmt::format("{:.0f}", usage)), "memoryUsage");
    info->setObjectForKey(sessionText(fmt::format("{:.2f}", sessionMemoryGiB())), "memorySize");
    info->setObjectForKey(base::Number::make(0), "memoryAllusage");
    info->setObjectForKey(sessionText("0"), "encoderMode");
    info->setObjectForKey(base::Number::make(sendSpeedKilobytes(publisher_->speed())), "sendSpeed");
    info->setObjectForKey(base::Number::make(static_cast<unsigned long long>(publisher_->waitingFrameCount())), "sendList");
    info->setObjectForKey(sessionText(publisher_->isReadly() ? "1" : "0"), "sendStatus");
    info->setObjectForKey(sessionText(publisher_->isReconnecting() ? "1" : "0"), "isReCon");
    info->setObjectForKey(sessionText(""), "reConTime");
    info->setObjectForKey(sessionText(""), "extra");
    info->setObjectForKey(sessionText(sessionLogTime()), "logtime");
    info->setObjectForKey(base::Number::make(static_cast<float>(DeviceQVAdd::batteryLevel() * 100)), "ea");
    info->setObjectForKey(
        sessionText(captureDevicePosition() == QVLiveCaptureSource::Position::Back ? "后置" : "前置"), "cameraName");
    if (auto net = sessionNetName()) info->setObjectForKey(sessionText(*net), "net");
    return info;
}

void QVLiveStreamingSession::onPublisherServerIsReadly() {
    LiveHouseRequestManager::sendStartLiveReport(clientInfo(true), startReportDataInfo(), nullptr, nullptr);
}

void QVLiveStreamingSession::onDataReport(std::uint32_t, std::uint16_t) {
    LiveHouseRequestManager::sendStartLiveReport(clientInfo(false), speedReportDataInfo(), nullptr, nullptr);
}
