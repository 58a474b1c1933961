// The viewer's room actions over the room connection, against the chat
// server that checks them: input checks before sending, the server's
// refusals, the balance the client keeps, and requests sent around the client.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::control;
using room_actions_testing::state;
using room_actions_testing::standInCoins;
using room_actions_testing::localCoins;
using room_actions_testing::enterRoom;
using room_actions_testing::leaveRoom;
using room_actions_testing::Outcome;
using testing_support::runUntil;

constexpr const char* kSocketViewer = "10231";
constexpr const char* kSocketShowRoom = "20001";

std::string socketRepeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// The catalogue as these tests know it: gift "10" costs 100, as at the stand-in.
RMRequestManager::CatalogueGift socketTestCatalogue(std::string_view giftId) {
    if (giftId != "10") return {};
    return {base::String::make("gift-10"), 100};
}

class RoomSocketActions : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        session_->signInAs(kSocketViewer);
        control(*session_, std::string("balance?uid=") + kSocketViewer + "&coins=50000");
        control(*session_, std::string("status?rid=") + kSocketShowRoom + "&uid=" + kSocketViewer + "&ban=0");
        RMRequestManager::setGiftLookup(socketTestCatalogue);
    }
    void TearDown() override {
        leaveRoom();
        RMRequestManager::setGiftLookup(nullptr);
        StandInRoomTest::TearDown();
    }

    Outcome chat(const std::string& text, bool horn) {
        return run([&](auto done, auto failed) { return RMRequestManager::sendChatMessage(text, horn, done, failed); });
    }

    std::shared_ptr<base::Array> serverRecords() const {
        return qv_objectForKey<base::Array>(ModelValueDictionary(session_->hook("__test/chat/state")), "log");
    }
    std::string serverLog() const {
        auto log = serverRecords();
        return log ? log->description() : std::string();
    }
    std::size_t serverRecordsOf(const std::string& event) const {
        std::size_t count = 0;
        if (auto log = serverRecords()) {
            for (const auto& entry : *log) {
                auto name = stringForKey(ModelValueDictionary(entry), "event");
                if (name && name->utf8() == event) ++count;
            }
        }
        return count;
    }
};

TEST_F(RoomSocketActions, LineAndHornChecksComeBeforeSending) {
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    struct Case {
        std::string text;
        bool horn;
        bool sent;
        std::string message;
    } cases[] = {
        {socketRepeat("好", 50), false, true, ""},
        {socketRepeat("好", 51), false, false, "留言不能超过50个字"},
        {socketRepeat("a", 101), false, true, ""},  // weighs 50.5, counted as 50
        {socketRepeat("a", 102), false, false, "留言不能超过50个字"},
        {"", false, false, "留言不能为空"},
        {"", true, false, "弹幕不能为空"},
        {"   ", false, false, "留言不能为空"},
        {" \u3000\t\n", true, false, "弹幕不能为空"},
        {"\x01\u00a0", false, false, "留言不能为空"},
        {socketRepeat("好", 51), true, false, "弹幕不能超过50个字"},
    };
    for (const auto& c : cases) {
        bool returned = false;
        Outcome outcome = run([&](auto done, auto failed) {
            returned = RMRequestManager::sendChatMessage(c.text, c.horn, done, failed);
            return returned;
        });
        EXPECT_EQ(returned, c.sent) << c.text.size();
        EXPECT_EQ(outcome.succeeded, c.sent) << c.text.size() << " " << outcome.message();
        EXPECT_EQ(outcome.message(), c.message) << c.text.size();
    }
}

TEST_F(RoomSocketActions, WithoutAUsableRoomTheFirstInputCheckStillWins) {
    leaveRoom();
    struct Case {
        std::function<bool(RMRequestManager::Done, RMRequestManager::Failed)> send;
        std::string message;
    } cases[] = {
        {[](auto d, auto f) { return RMRequestManager::sendChatMessage("", true, d, f); }, "弹幕不能为空"},
        {[](auto d, auto f) { return RMRequestManager::sendChatMessage("hi", false, d, f); }, "网络问题，请稍后重试"},
        {[](auto d, auto f) {
             return RMRequestManager::sendGift("0", 0, "10001", [d](const base::ObjectPtr&) { d(); }, f);
         },
         "获取送礼对象失败"},
        {[](auto d, auto f) {
             return RMRequestManager::sendGift("10", 0, "10001", [d](const base::ObjectPtr&) { d(); }, f);
         },
         "请选择送礼数量"},
        {[](auto d, auto f) { return RMRequestManager::sendStarWithCount(0, d, f); }, "请选择赠送数量"},
        {[](auto d, auto f) { return RMRequestManager::sendStarWithCount(1, d, f); }, "网络问题，请稍后重试"},
        {[](auto d, auto f) { return RMRequestManager::sendLikeWithCount(3, d, f); }, "网络问题，请稍后重试"},
    };
    for (const auto& c : cases) {
        int calls = 0;
        std::string message;
        bool sent = c.send([&] { ++calls; }, [&](const base::Error& e) { ++calls, message = Outcome{true, false, e}.message(); });
        EXPECT_FALSE(sent) << c.message;
        EXPECT_EQ(calls, 1) << c.message;
        EXPECT_EQ(message, c.message);
    }
    int calls = 0;
    EXPECT_FALSE(RMRequestManager::sendLikeWithCount(0, [&] { ++calls; }, [&](const base::Error&) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST_F(RoomSocketActions, AGiftLowersBothBalancesAndHandsTheGiftOn) {
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    ASSERT_EQ(localCoins(), 50000);
    base::ObjectPtr gift;
    Outcome outcome = run([&](auto done, auto failed) {
        return RMRequestManager::sendGift("10", 3, "10001", [&gift, done](const base::ObjectPtr& g) { gift = g, done(); },
                                          failed);
    });
    ASSERT_TRUE(outcome.succeeded) << outcome.message();
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->description(), "gift-10");
    EXPECT_EQ(localCoins(), 49700);
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 49700);

    // Beyond the balance: refused, nothing changes on either side.
    control(*session_, std::string("balance?uid=") + kSocketViewer + "&coins=250");
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));  // the profile brings the balance over
    ASSERT_EQ(localCoins(), 250);
    outcome = run([&](auto done, auto failed) {
        return RMRequestManager::sendGift("10", 3, "10001", [done](const base::ObjectPtr&) { done(); }, failed);
    });
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.message(), "余额不足");
    EXPECT_EQ(localCoins(), 250);
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 250);
}

TEST_F(RoomSocketActions, AnOverflowingGiftCostIsRefusedBeforeSending) {
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    ASSERT_EQ(localCoins(), 50000);
    const std::size_t giftsBefore = serverRecordsOf("SendGift");
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Each cost passes what a balance can hold; gift "10" costs 100 at the
    // stand-in, which would accept the small counts.
    struct Case {
        std::uint64_t price;
        std::uint64_t count;
    } cases[] = {
        {kMax, 2},              // wraps to -2: the balance would rise by 2
        {1ull << 62, 3},        // wraps to a negative amount
        {1ull << 63, 1},        // beyond the signed range on its own
        {1, kMax + 1},          // a count beyond the signed range
        {3, kMax / 2},          // fits unsigned, not signed
        {kMax, std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& c : cases) {
        RMRequestManager::setGiftLookup([price = c.price](std::string_view) {
            return RMRequestManager::CatalogueGift{base::String::make("gift-10"), price};
        });
        bool returned = true;
        Outcome outcome = run([&](auto done, auto failed) {
            returned = RMRequestManager::sendGift("10", c.count, "10001",
                                                  [done](const base::ObjectPtr&) { done(); }, failed);
            return returned;
        });
        EXPECT_FALSE(returned) << c.price << " x " << c.count;
        EXPECT_FALSE(outcome.succeeded) << c.price << " x " << c.count;
        EXPECT_EQ(outcome.message(), "余额不足") << c.price << " x " << c.count;
        EXPECT_EQ(localCoins(), 50000) << c.price << " x " << c.count;
    }
    EXPECT_EQ(SocketIOCenter::getInstance().openRequestCount(), 0u);
    EXPECT_EQ(serverRecordsOf("SendGift"), giftsBefore);
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 50000);

    // The largest cost that fits still goes out (the stand-in's price applies there).
    RMRequestManager::setGiftLookup([](std::string_view) {
        return RMRequestManager::CatalogueGift{base::String::make("gift-10"), kMax / 2};
    });
    Outcome outcome = run([&](auto done, auto failed) {
        return RMRequestManager::sendGift("10", 2, "10001", [done](const base::ObjectPtr&) { done(); }, failed);
    });
    ASSERT_TRUE(outcome.succeeded) << outcome.message();
    EXPECT_EQ(localCoins(), 0);
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 49800);
}

TEST_F(RoomSocketActions, AHornCosts2000OnlyWhenAccepted) {
    control(*session_, std::string("balance?uid=") + kSocketViewer + "&coins=3000");
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    Outcome outcome = chat("喇叭一响", true);
    ASSERT_TRUE(outcome.succeeded) << outcome.message();
    EXPECT_EQ(localCoins(), 1000);
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 1000);
    outcome = chat("再响一次", true);
    EXPECT_EQ(outcome.message(), "余额不足");
    EXPECT_EQ(localCoins(), 1000);
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 1000);
}

TEST_F(RoomSocketActions, APhoneBroadcastRoomGetsPeopleLiveChat) {
    ASSERT_TRUE(enterRoom("20003", 8));
    ASSERT_TRUE(chat("手机直播间你好", false).succeeded);
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    ASSERT_TRUE(chat("秀场你好", false).succeeded);
    auto log = serverLog();
    auto people = log.find("PeopleLiveChat");
    ASSERT_NE(people, std::string::npos) << log;
    EXPECT_NE(log.find("手机直播间你好"), std::string::npos);
    EXPECT_NE(log.find("Chat", people + 14), std::string::npos);
}

TEST_F(RoomSocketActions, ASilencedUserAndMissingStarsAreRefusedByTheServer) {
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    control(*session_, std::string("status?rid=") + kSocketShowRoom + "&uid=" + kSocketViewer + "&ban=1");
    EXPECT_EQ(chat("我被禁言了吗", false).message(), "你已被禁言");
    control(*session_, std::string("stars?uid=") + kSocketViewer + "&stars=2");
    auto stars = [&](std::uint64_t count) {
        return run([&](auto done, auto failed) { return RMRequestManager::sendStarWithCount(count, done, failed); });
    };
    EXPECT_EQ(stars(3).message(), "没有可用的星星");
    EXPECT_TRUE(stars(2).succeeded);
    EXPECT_TRUE(run([&](auto done, auto failed) { return RMRequestManager::sendLikeWithCount(5, done, failed); })
                    .succeeded);
}

TEST_F(RoomSocketActions, RequestsSentAroundTheClientAreCheckedByTheServer) {
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    control(*session_, std::string("balance?uid=") + kSocketViewer + "&coins=10");
    struct Case {
        const char* event;
        std::shared_ptr<base::Dictionary> fields;
        std::string message;
    } cases[] = {
        {"Chat", base::Dictionary::make({{"m", base::String::make(socketRepeat("长", 51))}, {"r", base::String::make("20001")}}),
         "留言不能超过50个字"},
        {"GoldHorn", base::Dictionary::make({{"m", base::String::make("没钱的喇叭")}}), "余额不足"},
        {"SendGift", base::Dictionary::make({{"g", base::String::make("10")}, {"q", base::Number::make(1)},
                                             {"r", base::String::make("20001")}}),
         "余额不足"},
        {"SendGift", base::Dictionary::make({{"g", base::String::make("no-such-gift")}, {"q", base::Number::make(1)}}),
         "礼物不存在"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<QVSocketIOResponse> reply;
        SocketIOCenterUtility::sendEventRequest(c.event, c.fields,
                                                [&](const std::shared_ptr<QVSocketIOResponse>& r) { reply = r; });
        ASSERT_TRUE(runUntil([&] { return reply != nullptr; }));
        EXPECT_NE(reply->status, 0) << c.event;
        EXPECT_EQ(reply->message ? reply->message->utf8() : "", c.message) << c.event;
    }
    EXPECT_EQ(standInCoins(*session_, kSocketViewer), 10);
    // The sender is the token's user, whatever the client says it is.
    std::shared_ptr<QVSocketIOResponse> reply;
    SocketIOCenterUtility::sendEventRequest(
        "Chat", base::Dictionary::make({{"m", base::String::make("我是谁")}, {"uid", base::String::make("10001")}}),
        [&](const std::shared_ptr<QVSocketIOResponse>& r) { reply = r; });
    ASSERT_TRUE(runUntil([&] { return reply != nullptr; }));
    EXPECT_EQ(reply->status, 0);
    // The record of that request names the signed-in viewer as its sender.
    auto log = serverRecords();
    ASSERT_TRUE(log);
    std::vector<std::string> senders;
    for (const auto& entry : *log) {
        const ModelValueDictionary record(entry);
        auto data = qv_objectForKey<base::Dictionary>(record, "data");
        auto text = data ? stringForKey(ModelValueDictionary(data), "m") : nullptr;
        if (!text || text->utf8() != "我是谁") continue;
        auto from = stringForKey(record, "from");
        senders.push_back(from ? from->utf8() : "<none>");
    }
    EXPECT_EQ(senders, std::vector<std::string>{kSocketViewer}) << log->description();
}

TEST_F(RoomSocketActions, AStalledServerEndsInANetworkFailureAfterTheTimeOut) {
    base::ScopedVirtualClock clock;
    ASSERT_TRUE(enterRoom(kSocketShowRoom, 0));
    auto& center = SocketIOCenter::getInstance();
    auto settings = center.settings();
    settings.requestTimeout = 2s;
    center.setSettings(settings);
    realtime_testing::control(*standIn_, "stall", "{\"stalled\":true}");
    auto shared = std::make_shared<Outcome>();
    bool sent = RMRequestManager::sendChatMessage(
        "没有回音", false, [shared] { shared->done = true, shared->succeeded = true; },
        [shared](const base::Error& e) { shared->done = true, shared->error = e; });
    ASSERT_TRUE(sent);
    ASSERT_TRUE(runUntil([&] { return center.openRequestCount() == 1; }));
    clock.advance(2s);
    ASSERT_TRUE(runUntil([&] { return shared->done; }));
    EXPECT_EQ(shared->message(), "网络连接失败");
    realtime_testing::control(*standIn_, "stall", "{\"stalled\":false}");
    settings.requestTimeout = 20s;
    center.setSettings(settings);
}

} // namespace
