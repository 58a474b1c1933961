// The room's socket connection, its message processors and the room message
// bus, end to end against the stand-in's socket.io 0.9 server.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Message/RoomSocketHandlers.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

constexpr const char* kRoomId = "1001";
constexpr const char* kToken = "room+token/1";

// Counts notifications by name (main thread).
class NotificationCounter {
public:
    explicit NotificationCounter(std::vector<std::string_view> names) {
        for (auto name : names)
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                std::string(name), nullptr, [this, name](const base::Notification&) { ++counts_[std::string(name)]; }));
    }
    int operator[](std::string_view name) const {
        auto found = counts_.find(std::string(name));
        return found == counts_.end() ? 0 : found->second;
    }

private:
    std::map<std::string, int> counts_;
    std::vector<base::ObserverToken> tokens_;
};

class RoomConnectionTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        installRoomSocketHandlers();
        base::AppFolders::setDataRoot(home.path());
        ASSERT_TRUE(standIn.ready());
        port = realtime_testing::chatPort(standIn);
        ASSERT_GT(port, 0);
        realtime_testing::allowToken(standIn, kRoomId, kToken);
        if (GetParam() == "xhr-polling")
            realtime_testing::control(standIn, "transports", "{\"transports\":[\"xhr-polling\"]}");
        auto& center = SocketIOCenter::getInstance();
        center.setGateLookup([this](const std::string& gate, const std::string& roomId,
                                    std::function<void(std::optional<std::string>)> completion,
                                    std::function<void(const base::Error&)>) {
            ++gateLookups;
            lastGate = gate + "/" + roomId;
            completion("127.0.0.1:" + std::to_string(port));
            return nullptr;
        });
        room = realtime_testing::makeRoom(kRoomId, kToken, "7", "http://gate.test");
        subscriber = std::make_shared<base::Object>();
    }

    void TearDown() override {
        if (subscriber) removeAllMessages(*subscriber);
        RMMessageManager::sharedManager().setRoom(nullptr);
        SocketIOCenter::getInstance().setGateLookup(nullptr);
        runUntil([] { return false; }, 50ms);
    }

    void enterRoom(NotificationCounter& counter, int times = 1) {
        RMMessageManager::sharedManager().setRoom(room);
        ASSERT_TRUE(runUntil([&] { return counter[kSocketIOEnterRoomNotification] >= times; }, 15s)) << standIn.log();
    }

    base::testing::TempFolder home;
    testing_support::StandIn standIn;
    int port = 0;
    std::atomic<int> gateLookups{0};
    std::string lastGate;
    std::shared_ptr<RoomObject> room;
    std::shared_ptr<base::Object> subscriber;
};

TEST_P(RoomConnectionTest, EntersTheRoomAndHearsTheUserCount) {
    NotificationCounter counter({kSocketIOEnterRoomNotification});
    std::vector<std::string> names;
    std::int64_t userCount = -1;
    addMessageNames(*subscriber, {kRMMessageIMEnterRoom, kRMMessageUserCountChanged}, [&](const std::shared_ptr<RMMessage>& m) {
        names.push_back(m->name->utf8());
        if (m->name->utf8() == kRMMessageUserCountChanged)
            if (auto count = std::dynamic_pointer_cast<base::Number>(m->object)) userCount = count->longLongValue();
    });
    enterRoom(counter);
    ASSERT_TRUE(runUntil([&] { return userCount >= 0 && names.size() >= 2; }));
    EXPECT_EQ(userCount, 1);
    EXPECT_EQ(lastGate, "http://gate.test/1001");
    EXPECT_TRUE(SocketIOCenter::getInstance().isConnected());
    EXPECT_EQ(SocketIOCenter::getInstance().client()->transport(), GetParam());
    // The server saw the token both as the cookie (or it would have refused the
    // handshake) and in "enter".
    auto state = realtime_testing::get(standIn, "__test/chat/state");
    EXPECT_NE(state.find("\"token\":\"room+token/1\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"isPushHis\":\"0\""), std::string::npos);
    EXPECT_NE(state.find("dt_1_1002%7C"), std::string::npos);
}

TEST_P(RoomConnectionTest, ARequestGetsItsResponseAndTheUserListItsUsers) {
    NotificationCounter counter({kSocketIOEnterRoomNotification});
    enterRoom(counter);
    std::shared_ptr<QVSocketIOResponse> response;
    int calls = 0;
    SocketIOCenterUtility::sendEventRequest("SendGift", base::Dictionary::make({{"g", base::String::make("3")},
                                                                              {"q", base::Number::make(1)}}),
                                            [&](const std::shared_ptr<QVSocketIOResponse>& r) {
                                                ++calls;
                                                response = r;
                                            });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->sid && response->sid->hasPrefix("SendGift"));
    EXPECT_TRUE(response->roomId && response->roomId->utf8() == kRoomId);

    std::shared_ptr<base::Array> users;
    bool answered = false;
    SocketIOCenter::getInstance().getOnlineUserList(0, [&](const std::shared_ptr<base::Array>& list) {
        answered = true;
        users = list;
    });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OnlineUserObject>(users->objectAtIndex(0)));
}

TEST_P(RoomConnectionTest, ARequestTimesOutOnTheClockAndItsLateReplyIsDropped) {
    base::ScopedVirtualClock clock;
    NotificationCounter counter({kSocketIOEnterRoomNotification});
    enterRoom(counter);
    // The answer is held 8 s of real time: the time-out on the virtual clock
    // comes first even when a loaded machine stalls the test for seconds.
    realtime_testing::control(standIn, "stall", "{\"stalled\":false,\"delayMs\":8000}");
    std::vector<std::int64_t> statuses;
    auto& center = SocketIOCenter::getInstance();
    center.sendEventRequest("SendStar", base::Dictionary::make({{"q", base::Number::make(1)}}),
                            [&](const std::shared_ptr<QVSocketIOResponse>& r) { statuses.push_back(r->status); });
    ASSERT_TRUE(runUntil([&] { return center.openRequestCount() == 1; }));
    clock.advance(19s);
    runUntil([] { return false; }, 50ms);
    EXPECT_TRUE(statuses.empty());
    clock.advance(1s);
    ASSERT_TRUE(runUntil([&] { return !statuses.empty(); }));
    EXPECT_EQ(statuses, std::vector<std::int64_t>{QVSocketIOResponse::kTimeoutStatus});
    // The server's answer comes 8 s after it got the request and finds nothing waiting.
    runUntil([] { return false; }, 8500ms);
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_EQ(center.openRequestCount(), 0u);
    EXPECT_NE(realtime_testing::get(standIn, "__test/chat/state").find("\"event\":\"SendStar\""), std::string::npos);
}

TEST_P(RoomConnectionTest, ARequestWhileDisconnectedFailsAtOnce) {
    std::shared_ptr<QVSocketIOResponse> response;
    SocketIOCenter::getInstance().sendEventRequest("SendGift", nullptr,
                                                   [&](const std::shared_ptr<QVSocketIOResponse>& r) { response = r; });
    ASSERT_TRUE(runUntil([&] { return response != nullptr; }, 2s));
    EXPECT_EQ(response->status, QVSocketIOResponse::kTimeoutStatus);
    EXPECT_EQ(response->message->utf8(), QVSocketIOResponse::kTimeoutMessage);
}

TEST_P(RoomConnectionTest, SurvivesAServerSideDropByLookingUpAgainAfterFiveSeconds) {
    base::ScopedVirtualClock clock;
    NotificationCounter counter({kSocketIOEnterRoomNotification, kSocketIODidDisconnectNotification,
                                 kSocketIOExitRoomNotification});
    enterRoom(counter);
    ASSERT_EQ(gateLookups.load(), 1);
    realtime_testing::control(standIn, "drop", "{\"roomId\":\"1001\"}");
    ASSERT_TRUE(runUntil([&] { return counter[kSocketIOExitRoomNotification] == 1; }, 40s));
    EXPECT_EQ(counter[kSocketIODidDisconnectNotification], 1);
    clock.advance(4900ms);
    EXPECT_EQ(gateLookups.load(), 1);
    clock.advance(200ms);
    EXPECT_EQ(gateLookups.load(), 2);
    ASSERT_TRUE(runUntil([&] { return counter[kSocketIOEnterRoomNotification] == 2; }, 15s));
    EXPECT_TRUE(SocketIOCenter::getInstance().isConnected());

    // Leaving on purpose posts the disconnect but repairs nothing.
    RMMessageManager::sharedManager().setRoom(nullptr);
    ASSERT_TRUE(runUntil([&] { return counter[kSocketIODidDisconnectNotification] == 2; }));
    clock.advance(10s);
    EXPECT_EQ(counter[kSocketIOExitRoomNotification], 1);
    EXPECT_EQ(gateLookups.load(), 2);
}

// A room left and entered again at once (the app sent to the background and
// back) keeps its new connection: the end of the old one is not taken for a drop.
TEST_P(RoomConnectionTest, LeavingAndEnteringAgainAtOnceKeepsTheNewConnection) {
    base::ScopedVirtualClock clock;
    NotificationCounter counter({kSocketIOEnterRoomNotification, kSocketIOExitRoomNotification});
    enterRoom(counter);
    RMMessageManager::sharedManager().setRoom(nullptr);
    enterRoom(counter, 2);
    runUntil([] { return false; }, 300ms);
    EXPECT_TRUE(SocketIOCenter::getInstance().isConnected());
    EXPECT_EQ(counter[kSocketIOExitRoomNotification], 0);
    clock.advance(10s);
    EXPECT_EQ(gateLookups.load(), 2) << "no lookup after a retry delay";
    EXPECT_TRUE(SocketIOCenter::getInstance().isConnected());
}

TEST_P(RoomConnectionTest, TheBusPostsEachRoomEventTwiceInArrivalOrder) {
    NotificationCounter counter({kSocketIOEnterRoomNotification});
    enterRoom(counter);
    std::vector<std::string> seen;  // "<subscription>:<message name>:<text>"
    std::vector<std::shared_ptr<RMMessage>> catchAll;
    addMessageName(*subscriber, kRMMessageName, [&](const std::shared_ptr<RMMessage>& m) {
        auto payload = std::dynamic_pointer_cast<RMMessageBaseObject>(m->object);
        if (m->name->utf8() == kRMMessageChat) catchAll.push_back(m);
        // The user count and the announcement of our own entry may still be on
        // their way; they are not under test here.
        if (m->name->utf8() == kRMMessageUserCountChanged || m->name->utf8() == kRMMessageUserEnter) return;
        seen.push_back("all:" + m->name->utf8() + ":" + (payload && payload->message ? payload->message->utf8() : ""));
    });
    addMessageNames(*subscriber, {kRMMessageChat, kRMMessageRoomHotChanged}, [&](const std::shared_ptr<RMMessage>& m) {
        auto payload = std::dynamic_pointer_cast<RMMessageBaseObject>(m->object);
        std::string detail = payload && payload->message ? payload->message->utf8() : "";
        if (auto number = std::dynamic_pointer_cast<base::Number>(m->object)) detail = std::to_string(number->longLongValue());
        seen.push_back("own:" + m->name->utf8() + ":" + detail);
    });
    auto chat = [&](const std::string& roomId, const std::string& text) {
        realtime_testing::control(standIn, "emit",
                                  "{\"roomId\":\"1001\",\"event\":\"chatMessage\",\"data\":{\"roomid\":" + roomId +
                                      ",\"body\":{\"i\":\"9\",\"n\":\"n9\",\"m\":\"" + text + "\"}}}");
    };
    chat("1001", "one");
    chat("2002", "other room");
    realtime_testing::control(standIn, "emit", "{\"roomId\":\"1001\",\"event\":\"chatMessage\",\"data\":\"not an object\"}");
    chat("1001", "two");
    realtime_testing::control(standIn, "emit", "{\"roomId\":\"1001\",\"event\":\"room_hot\",\"data\":{\"body\":{\"ht\":42}}}");
    ASSERT_TRUE(runUntil([&] { return seen.size() >= 6; }));
    runUntil([] { return false; }, 200ms);
    // Chat and the hot number come through different processors, which keep
    // no order between them; each keeps its own.
    auto only = [&](std::string_view name) {
        std::vector<std::string> kept;
        for (const auto& entry : seen)
            if (entry.find(name) != std::string::npos) kept.push_back(entry);
        return kept;
    };
    EXPECT_EQ(only(kRMMessageChat), (std::vector<std::string>{"all:kRMMessageChat:one", "own:kRMMessageChat:one",
                                                              "all:kRMMessageChat:two", "own:kRMMessageChat:two"}));
    EXPECT_EQ(only(kRMMessageRoomHotChanged),
              (std::vector<std::string>{"all:kRMMessageRoomHotChanged:", "own:kRMMessageRoomHotChanged:42"}));
    EXPECT_EQ(seen.size(), 6u);
    ASSERT_EQ(catchAll.size(), 2u);
    EXPECT_EQ(catchAll[0]->room, room);
    EXPECT_TRUE(catchAll[0]->data && catchAll[0]->data->objectForKey("body"));
    EXPECT_TRUE(SocketIOCenter::getInstance().isConnected());
}

TEST_P(RoomConnectionTest, AReachableNetworkReconnectsToTheStoredAddress) {
    NotificationCounter counter({kSocketIOEnterRoomNotification});
    enterRoom(counter);
    auto& center = SocketIOCenter::getInstance();
    center.client()->disconnectForced();
    ASSERT_FALSE(center.isConnected());
    base::NotificationCenter::defaultCenter().post(std::string(kSocketIONetworkReachabilityChangedNotification),
                                                   base::Number::make(1));
    runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(center.isConnected());
    base::NotificationCenter::defaultCenter().post(std::string(kSocketIONetworkReachabilityChangedNotification),
                                                   base::Number::make(10));
    ASSERT_TRUE(runUntil([&] { return counter[kSocketIOEnterRoomNotification] == 2; }));
    EXPECT_EQ(gateLookups.load(), 1);  // the stored address, no new lookup
}

TEST_P(RoomConnectionTest, ARefusedHandshakeIsTriedAgainWithAGrowingPause) {
    base::ScopedVirtualClock clock;
    room = realtime_testing::makeRoom(kRoomId, "never-issued", "7", "http://gate.test");
    RMMessageManager::sharedManager().setRoom(room);
    ASSERT_EQ(gateLookups.load(), 1);
    // Each failure schedules the next attempt: 5 s, then 10 s.
    auto& center = SocketIOCenter::getInstance();
    for (auto [pause, lookups] : {std::pair{5s, 2}, std::pair{10s, 3}}) {
        // The refusal arrives in real time; the next attempt is scheduled then.
        ASSERT_TRUE(runUntil([&, lookups = lookups] { return center.handshakeFailureCount() == lookups - 1; }));
        clock.advance(pause - 1s);
        EXPECT_EQ(gateLookups.load(), lookups - 1);
        clock.advance(1s);
        EXPECT_EQ(gateLookups.load(), lookups);
    }
    RMMessageManager::sharedManager().setRoom(nullptr);
    clock.advance(60s);
    EXPECT_EQ(gateLookups.load(), 3);
}

// The whole way in: the room profile issues the token, the room's gate names
// the chat server, the chat server checks the token as cookie and in "enter".
TEST(RoomConnectionThroughTheGate, OpensAShowRoomFromItsProfile) {
    installRoomSocketHandlers();
    testing_support::StandIn standIn;
    ASSERT_TRUE(standIn.ready());
    base::testing::ScopedDataRoot root;
    AppConfig::setApiUrlOverride(standIn.baseUrl());
    QVApp::resetForTesting();
    QVAccessToken::resetCurrentForTesting();
    QVProfile::resetCurrentForTesting();
    UserGlobalSetting::resetForTesting();

    std::shared_ptr<RoomObject> room;
    bool done = false;
    auto request = LiveHouseRequestManager::getShowProfile(
        "20001", [&](const std::shared_ptr<RoomObject>& r) { room = r, done = true; },
        [&](const base::Error&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 20s));
    ASSERT_TRUE(room) << standIn.log();

    NotificationCounter counter({kSocketIOEnterRoomNotification});
    std::int64_t userCount = -1;
    auto subscriber = std::make_shared<base::Object>();
    addMessageName(*subscriber, kRMMessageUserCountChanged, [&](const std::shared_ptr<RMMessage>& m) {
        if (auto count = std::dynamic_pointer_cast<base::Number>(m->object)) userCount = count->longLongValue();
    });
    RMMessageManager::sharedManager().setRoom(room);
    // The room's own audience, as its profile gives it, and this socket.
    const std::int64_t expectedCount = room->onlineNum + 1;
    EXPECT_TRUE(runUntil(
        [&] { return counter[kSocketIOEnterRoomNotification] == 1 && userCount == expectedCount; }, 20s))
        << standIn.log();
    EXPECT_EQ(SocketIOCenter::getInstance().client()->transport(), "websocket");

    removeAllMessages(*subscriber);
    RMMessageManager::sharedManager().setRoom(nullptr);
    QVAccessToken::resetCurrentForTesting();
    QVProfile::resetCurrentForTesting();
    QVApp::resetForTesting();
    AppConfig::setApiUrlOverride("");
}

INSTANTIATE_TEST_SUITE_P(Transports, RoomConnectionTest, ::testing::Values("websocket", "xhr-polling"),
                         [](const auto& info) { return info.param == "websocket" ? std::string("WebSocket") : std::string("XhrPolling"); });

} // namespace
