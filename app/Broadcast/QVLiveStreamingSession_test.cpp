#include "app/Broadcast/QVLiveStreamingSession.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppBox/QVSystemDiagnosis/QVNetGetAddress.h"
#include "app/Broadcast/QVLiveStream.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::set<std::string> sessionTestKeys(const std::shared_ptr<base::Dictionary>& dictionary) {
    std::set<std::string> keys;
    for (const auto& key : dictionary->allKeys()) keys.insert(base::as<base::String>(key)->utf8());
    return keys;
}

std::string sessionTestText(const std::shared_ptr<base::Dictionary>& dictionary, std::string_view key) {
    auto value = dictionary->objectForKeyAs<base::String>(key);
    return value ? value->utf8() : "<none>";
}

std::shared_ptr<QVLiveStream> sessionTestStream() {
    auto stream = std::make_shared<QVLiveStream>();
    stream->streamId = base::String::make("9001");
    stream->alias = base::String::make("live_9001");
    stream->roomId = base::String::make("30301");
    return stream;
}

struct SessionNetworkSetting {
    explicit SessionNetworkSetting(const char* kind) { base::DeviceSettings::shared().setSetting("networkType", kind); }
    ~SessionNetworkSetting() { base::DeviceSettings::shared().removeSetting("networkType"); }
};

}  // namespace

TEST(QVLiveStreamingSession, UploadingWithoutAStreamStartsNothing) {
    auto session = QVLiveStreamingSession::create();
    session->setUpLoading(true);
    EXPECT_TRUE(session->upLoading());
    EXPECT_FALSE(session->hasEncoders());
    EXPECT_FALSE(session->captureSource()->upLoading());
    EXPECT_EQ(session->publisher()->stream(), nullptr);
    session->setUpLoading(false);
    EXPECT_FALSE(session->hasEncoders());
}

TEST(QVLiveStreamingSession, ControlsPassToTheCaptureSource) {
    auto session = QVLiveStreamingSession::create();
    EXPECT_TRUE(session->isBeautyFace());
    session->setBeautyFace(false);
    EXPECT_FALSE(session->captureSource()->isBeautyFace());
    session->setMuted(true);
    EXPECT_TRUE(session->captureSource()->muted());
    session->setCaptureDevicePosition(QVLiveCaptureSource::Position::Back);
    EXPECT_EQ(session->captureDevicePosition(), QVLiveCaptureSource::Position::Back);
    EXPECT_FALSE(session->preViewDebug().empty());
}

TEST(QVLiveStreamingSession, ReportsCarryTheirKeys) {
    SessionNetworkSetting wifi("wifi");
    base::DeviceSettings::shared().setSetting("batteryLevel", "0.5");
    auto session = QVLiveStreamingSession::create();
    session->setStream(sessionTestStream());

    const auto client = session->clientInfo(true);
    EXPECT_EQ(sessionTestKeys(client), (std::set<std::string>{"appId", "UserSrcType", "streamId", "alias", "appVersion",
                                                               "osVersion", "deviceToken", "cameraName"}));
    EXPECT_EQ(sessionTestText(client, "appId"), "101");
    EXPECT_EQ(sessionTestText(client, "UserSrcType"), "app_i");
    EXPECT_EQ(sessionTestText(client, "streamId"), "9001");
    EXPECT_EQ(sessionTestText(client, "cameraName"), "前置");
    EXPECT_EQ(sessionTestText(client, "osVersion").rfind("ios_", 0), 0u);
    EXPECT_NE(sessionTestText(client, "deviceToken"), "");
    EXPECT_EQ(sessionTestKeys(session->clientInfo(false)).count("cameraName"), 0u);

    const auto start = session->startReportDataInfo();
    EXPECT_EQ(sessionTestKeys(start), (std::set<std::string>{"net", "category", "room", "cpu", "userAgent", "memory",
                                                              "DNS", "extra", "logtime"}));
    EXPECT_EQ(sessionTestText(start, "net"), "wifi");
    EXPECT_EQ(sessionTestText(start, "category"), "plugin.system");
    EXPECT_EQ(sessionTestText(start, "room"), "30301");
    std::string dns;
    for (const auto& server : QVNetGetAddress::outPutDNSServers()) dns += server + " ";
    EXPECT_EQ(sessionTestText(start, "DNS"), dns);
    EXPECT_EQ(sessionTestText(start, "userAgent").rfind("device::", 0), 0u);

    const auto speed = session->speedReportDataInfo();
    EXPECT_EQ(sessionTestKeys(speed),
              (std::set<std::string>{"category", "room", "cpuUsage", "cpuAllusage", "memoryUsage", "memorySize",
                                     "memoryAllusage", "encoderMode", "sendSpeed", "sendList", "sendStatus", "isReCon",
                                     "reConTime", "extra", "logtime", "ea", "cameraName", "net"}));
    EXPECT_EQ(sessionTestText(speed, "category"), "plugin.sendSpeed");
    EXPECT_EQ(sessionTestText(speed, "sendStatus"), "0");
    EXPECT_EQ(speed->objectForKeyAs<base::Number>("sendSpeed")->longLongValue(), 0) << "nothing sent yet";
    EXPECT_DOUBLE_EQ(speed->objectForKeyAs<base::Number>("ea")->doubleValue(), 50);
    session->setCaptureDevicePosition(QVLiveCaptureSource::Position::Front);
    EXPECT_EQ(sessionTestText(session->speedReportDataInfo(), "cameraName"), "后置");
    EXPECT_EQ(sessionTestText(session->clientInfo(true), "cameraName"), "后置");
    base::DeviceSettings::shared().removeSetting("batteryLevel");

    SessionNetworkSetting none("none");
    EXPECT_EQ(sessionTestKeys(session->startReportDataInfo()).count("net"), 0u);
    EXPECT_EQ(sessionTestKeys(session->speedReportDataInfo()).count("net"), 0u);
}

TEST(QVLiveStreamingSession, EveryEleventhNetworkBreakShowsTheBanner) {
    struct Shown {
        gfx::Color color;
        std::string content;
        int level;
    };
    std::vector<Shown> shown;
    QVLiveStreamingSession::setNetworkBannerPresenter(
        [&](const gfx::Color& color, const std::string& content, int level) { shown.push_back({color, content, level}); });
    QVLiveStreamingSession::resetNetworkBreakCounter();
    auto session = QVLiveStreamingSession::create();
    for (int i = 0; i < 10; ++i) session->onPublisherServerNetworkIsBreaken();
    EXPECT_TRUE(shown.empty());
    session->onPublisherServerNetworkIsBreaken();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].content, "你的网络好像不稳定哦，请检查后再试试吧...");
    EXPECT_EQ(shown[0].level, 0);
    EXPECT_NEAR(shown[0].color.red, 1.0, 1e-9);
    EXPECT_NEAR(shown[0].color.green, 216.0 / 255, 1e-9);
    EXPECT_NEAR(shown[0].color.blue, 98.0 / 255, 1e-9);
    EXPECT_NEAR(shown[0].color.alpha, 0.9, 1e-9);
    // The counter is the process's: a new session goes on counting.
    auto other = QVLiveStreamingSession::create();
    for (int i = 0; i < 10; ++i) other->onPublisherServerNetworkIsBreaken();
    EXPECT_EQ(shown.size(), 1u);
    other->onPublisherServerNetworkIsBreaken();
    EXPECT_EQ(shown.size(), 2u);
    QVLiveStreamingSession::setNetworkBannerPresenter(nullptr);
}

TEST(QVLiveStreamingSession, EachEndOfPublishingCallsTheErrorBlockOnce) {
    auto session = QVLiveStreamingSession::create();
    int calls = 0;
    session->onPublisherServerIsFinished(0, std::nullopt);
    session->setErrorBlock([&] { ++calls; });
    session->onPublisherServerIsFinished(0, std::nullopt);
    EXPECT_FALSE(session->finishedError()) << "a stop";
    session->onPublisherServerIsFinished(-2, std::string("lookup"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(session->finishedError().value_or("<none>"), "lookup");
    session->onPublisherServerIsFinished(0, std::string("直播已断开"));
    EXPECT_EQ(session->finishedError().value_or("<none>"), "直播已断开");
}

TEST(QVLiveStreamingSession, SendSpeedIsWholeKilobytesASecond) {
    const std::pair<double, int> cases[] = {{800, 100}, {807.9, 100}, {815.9, 101}, {7.99, 0}, {0, 0}};
    for (const auto& [kilobits, kilobytes] : cases) EXPECT_EQ(QVLiveStreamingSession::sendSpeedKilobytes(kilobits), kilobytes) << kilobits;
}
