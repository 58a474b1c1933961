// The account push channel against the stand-in's real mosquitto broker:
// every payload kind becomes its notification on the main thread, a push
// sent while offline arrives once connected (QoS 1, kept session), the
// channel comes back after the broker restarts, stops on sign-out and
// closes while the application is inactive.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/NetWork/RequestHelper.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace {

using namespace std::chrono_literals;

struct Received {
    std::string name;
    base::ObjectPtr object;
    bool onMainThread = false;
};

using testing_support::runFor;
using testing_support::runUntil;

class PushChannel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Short back-off so a restarted broker is found again quickly.
        QVMQTTManager::setReconnectPolicyForTesting(net::MqttReconnectPolicy{100ms, 200ms, 1000ms});
        standIn_ = std::make_unique<testing_support::StandIn>();
    }
    static void TearDownTestSuite() {
        QVMQTTManager::shareInstance()->forceClose();
        standIn_.reset();
    }

    // What the default logger writes while it lives.
    class LogCapture {
    public:
        LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
            spdlog::default_logger()->sinks().push_back(sink_);
        }
        ~LogCapture() {
            auto& sinks = spdlog::default_logger()->sinks();
            sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        }
        std::vector<std::string> lines() const { return sink_->last_formatted(); }

    private:
        std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    };

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        manager_ = QVMQTTManager::shareInstance();
        for (std::string_view name :
             {QVMQTTConnectedNotification, MQTTEventNewDynamicMessageReceivedNotification,
              MQTTMessageCenterNewRemindMessageRecievedNotification, MQTTMessageCenterMessagesDeletedNotification,
              MQTTEventMessageCenterReadedNotification, MQTTEventNewDynamicPublishedNotification,
              MQTTEventNewAnchorLivingBeginNotification}) {
            observers_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                std::string(name), nullptr, [this](const base::Notification& n) {
                    received_.push_back({n.name, n.object, base::RunLoop::isMainThread()});
                }));
        }
    }

    void TearDown() override {
        if (manager_) manager_->forceClose();
        observers_.clear();
        session_.reset();
    }

    base::ObjectPtr hook(const std::string& pathAndQuery, std::uint32_t type) const {
        return session_->hook(pathAndQuery, type);
    }
    void signInAs(const std::string& userId) const { session_->signInAs(userId); }

    void publish(const std::string& target, const std::string& payload) {
        auto data = hook("__test/broker/publish?" + target + "&payload=" + base::percentEncode(payload), 0);
        ASSERT_TRUE(stringForKey(data, "topic")) << "publish failed for " << payload;
    }
    void publishToUser(const std::string& userId, const std::string& payload) {
        publish("userId=" + userId, payload);
    }
    void publishNews(const std::string& payload) { publish("topic=%2Fnews%2Fnotify", payload); }

    std::size_t count(std::string_view name) const {
        std::size_t n = 0;
        for (const auto& r : received_) n += r.name == name;
        return n;
    }
    const Received* first(std::string_view name) const {
        for (const auto& r : received_) {
            if (r.name == name) return &r;
        }
        return nullptr;
    }
    bool waitFor(std::string_view name, std::size_t atLeast = 1) {
        return runUntil([&] { return count(name) >= atLeast; });
    }
    void startAndConnect() {
        std::size_t before = count(QVMQTTConnectedNotification);
        manager_->startUp();
        ASSERT_TRUE(waitFor(QVMQTTConnectedNotification, before + 1)) << standIn_->log();
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<QVMQTTManager> manager_;
    std::vector<base::ObserverToken> observers_;
    std::vector<Received> received_;
};

std::unique_ptr<testing_support::StandIn> PushChannel::standIn_;

TEST_F(PushChannel, EachPayloadKindBecomesItsNotificationOnTheMainThread) {
    signInAs("10101");
    startAndConnect();
    publishToUser("10101", R"({"e": 12})");
    publishToUser("10101", R"({"e": 14, "d": {"t": 3}})");
    publishToUser("10101", R"({"e": 13})");
    publishToUser("10101", R"({"e": 15, "d": {"ds": [4, 5], "d": 9, "t": 2}})");
    publishToUser("10101", R"({"e": 16, "d": {"c": 77, "t": 1}})");
    publishNews(R"({"type": 5, "anchorName": "小鹿", "roomId": "20001", "title": "开播了"})");
    publishNews(R"({"type": 27, "e": 12})");
    publishToUser("10101", "not json");
    ASSERT_TRUE(waitFor(MQTTEventNewDynamicPublishedNotification));

    EXPECT_EQ(count(MQTTEventNewDynamicMessageReceivedNotification), 2u) << "e 12 alone, and beside type 27";
    auto remind = first(MQTTMessageCenterNewRemindMessageRecievedNotification);
    ASSERT_TRUE(remind);
    EXPECT_EQ(base::as<base::Number>(remind->object)->longLongValue(), 3);
    auto deleted = first(MQTTMessageCenterMessagesDeletedNotification);
    ASSERT_TRUE(deleted);
    auto deleteItem = base::as<QVMQTTEventMessageCenterDeleteItem>(deleted->object);
    ASSERT_TRUE(deleteItem);
    EXPECT_EQ(deleteItem->deleteToMsgId, 9);
    EXPECT_EQ(deleteItem->type, 2u);
    auto readed = base::as<QVMQTTEventMessageCenterReadedItem>(first(MQTTEventMessageCenterReadedNotification)->object);
    ASSERT_TRUE(readed);
    EXPECT_EQ(readed->cursor, 77);
    auto living = base::as<QVMQTTEventLivingBeginItem>(first(MQTTEventNewAnchorLivingBeginNotification)->object);
    ASSERT_TRUE(living);
    EXPECT_EQ(living->roomId->utf8(), "20001");
    EXPECT_EQ(base::as<base::Number>(first(MQTTEventNewDynamicPublishedNotification)->object)->longLongValue(), 1);
    for (const auto& r : received_) EXPECT_TRUE(r.onMainThread) << r.name;

    // On the news topic the "e" event is posted before the item's.
    std::size_t lastDynamic = 0, published = 0;
    for (std::size_t i = 0; i < received_.size(); ++i) {
        if (received_[i].name == MQTTEventNewDynamicMessageReceivedNotification) lastDynamic = i;
        if (received_[i].name == MQTTEventNewDynamicPublishedNotification) published = i;
    }
    EXPECT_LT(lastDynamic, published);
}

TEST_F(PushChannel, UnusablePayloadsAreDroppedWithOneLineEachAndNeverTheirContent) {
    // A user of its own: the channel keeps its session, so a message the test before
    // left unread would be delivered here.
    signInAs("10102");
    startAndConnect();
    LogCapture log;
    const std::vector<std::pair<std::string, std::string>> drops = {
        {"secret-sms-code 482913", "not JSON"},
        {R"({"e": 12, "d": )", "not JSON"},
        {R"(["secret-token-abc"])", "not a JSON object"},
        {"\"secret-token-abc\"", "not a JSON object"},
    };
    for (const auto& [payload, reason] : drops) publishToUser("10102", payload);
    publishToUser("10102", R"({"e": 12})");
    ASSERT_TRUE(waitFor(MQTTEventNewDynamicMessageReceivedNotification));

    std::vector<std::string> dropLines;
    for (const auto& line : log.lines()) {
        if (line.find("dropped a message") != std::string::npos) dropLines.push_back(line);
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("482913"), std::string::npos) << line;
    }
    ASSERT_EQ(dropLines.size(), drops.size());
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const auto& [payload, reason] = drops[i];
        EXPECT_NE(dropLines[i].find(" " + std::to_string(payload.size()) + " bytes"), std::string::npos) << dropLines[i];
        EXPECT_NE(dropLines[i].find(reason), std::string::npos) << dropLines[i];
        if (reason == "not JSON") {
            EXPECT_EQ(dropLines[i].find("not a JSON object"), std::string::npos) << dropLines[i];
        }
    }
    EXPECT_EQ(count(MQTTEventNewDynamicMessageReceivedNotification), 1u) << "the channel goes on after the drops";
}

TEST_F(PushChannel, APushSentWhileOfflineArrivesOnceConnected) {
    hook("__test/broker/provision?userId=10103", kQVRequestTypePost);
    publishToUser("10103", R"({"e": 14, "d": {"t": 8}})");
    signInAs("10103");
    startAndConnect();
    ASSERT_TRUE(waitFor(MQTTMessageCenterNewRemindMessageRecievedNotification));
    EXPECT_EQ(base::as<base::Number>(first(MQTTMessageCenterNewRemindMessageRecievedNotification)->object)
                  ->longLongValue(),
              8);
}

TEST_F(PushChannel, ComesBackAfterTheBrokerRestarts) {
    signInAs("10101");
    startAndConnect();
    hook("__test/broker/restart", kQVRequestTypePost);
    ASSERT_TRUE(waitFor(QVMQTTConnectedNotification, 2)) << "the client should reconnect on its own";
    publishToUser("10101", R"({"e": 12})");
    EXPECT_TRUE(waitFor(MQTTEventNewDynamicMessageReceivedNotification));
}

TEST_F(PushChannel, SignOutStopsTheChannelForGood) {
    signInAs("10101");
    startAndConnect();
    base::NotificationCenter::defaultCenter().post(std::string(QVLoginSignOutCompletionNotification));
    EXPECT_EQ(manager_->sessionManager()->state(), net::MqttState::Closed);
    base::NotificationCenter::defaultCenter().post(base::ApplicationDidBecomeActiveNotification);
    publishToUser("10101", R"({"e": 12})");
    runFor(500ms);
    EXPECT_EQ(count(MQTTEventNewDynamicMessageReceivedNotification), 0u);
    EXPECT_EQ(manager_->sessionManager()->state(), net::MqttState::Closed);
    // The push waits in the kept session for the next sign-in.
    startAndConnect();
    EXPECT_TRUE(waitFor(MQTTEventNewDynamicMessageReceivedNotification));
}

TEST_F(PushChannel, ClosesWhileInactiveAndReopensWhenActive) {
    signInAs("10101");
    startAndConnect();
    base::NotificationCenter::defaultCenter().post(base::ApplicationWillResignActiveNotification);
    EXPECT_EQ(manager_->sessionManager()->state(), net::MqttState::Closed);
    publishToUser("10101", R"({"e": 16, "d": {"c": 5, "t": 1}})");
    runFor(300ms);
    EXPECT_EQ(count(MQTTEventMessageCenterReadedNotification), 0u);
    base::NotificationCenter::defaultCenter().post(base::ApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(waitFor(QVMQTTConnectedNotification, 2));
    EXPECT_TRUE(waitFor(MQTTEventMessageCenterReadedNotification));
}

TEST_F(PushChannel, StartUpDoesNothingWhenSignedOut) {
    manager_->startUp();
    runFor(300ms);
    EXPECT_EQ(count(QVMQTTConnectedNotification), 0u);
    EXPECT_EQ(manager_->sessionManager()->state(), net::MqttState::Closed);
}

} // namespace
