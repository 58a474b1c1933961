// The card requests against the stand-in's chat server: argument errors send
// nothing, the exact success text builds the card, any other text fails with
// it, a stalled server is a network failure for cards and administration
// alike, and the server's refusals come back with their code and text.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/NetWork/QVError.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsRequest.h"
#include "app/UserCards/QVUserProfileRequestManager.h"
#include "platform/base/String.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/usercards/UserCardsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::StandInRoomTest;

struct CardOutcome {
    bool done = false;
    std::shared_ptr<QVUserCards> card;
    std::optional<base::Error> error;
    std::string message() const { return error ? QVError::messageWithError(*error).value_or("<nil>") : ""; }
};

class UserCardRequests : public StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        session_->signInAs("10211");
        ASSERT_TRUE(room_actions_testing::enterRoom("20001", 0));
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        realtime_testing::control(*standIn_, "stall", R"({"stalled":false})");
        SocketIOCenter::getInstance().setSettings(SocketIOCenter::Settings{});
        room_actions_testing::leaveRoom();
        StandInRoomTest::TearDown();
    }
    CardOutcome card(std::string_view type, const std::optional<std::string>& user,
                     const std::optional<std::string>& room, bool waits = true) {
        auto outcome = std::make_shared<CardOutcome>();
        QVUserProfileRequestManager::userCardsWithType(
            type, user, room, [outcome](const std::shared_ptr<QVUserCards>& c, const std::optional<base::Error>& e) {
                outcome->done = true, outcome->card = c, outcome->error = e;
            });
        if (waits) {
            EXPECT_TRUE(testing_support::runUntil([&] { return outcome->done; }));
        }
        return *outcome;
    }
    struct SendOutcome {
        bool done = false;
        std::optional<std::string> message;
        std::optional<base::Error> error;
    };
    SendOutcome send(const std::shared_ptr<QVUserCardsRequest>& context) {
        auto outcome = std::make_shared<SendOutcome>();
        QVUserProfileRequestManager::sendRequest(
            context, [outcome](const std::optional<std::string>& m, const std::optional<base::Error>& e) {
                outcome->done = true, outcome->message = m, outcome->error = e;
            });
        EXPECT_TRUE(testing_support::runUntil([&] { return outcome->done; }));
        return *outcome;
    }
    int sent(const std::string& event) const { return usercards_testing::sentCount(*standIn_, event); }
};

TEST_F(UserCardRequests, ArgumentErrorsAnswerAtOnceAndSendNothing) {
    const int before = sent("ZamLiveCardInfo") + sent("RMRoomTypeLiveHouse");
    struct Case {
        const char* type;
        std::optional<std::string> user;
        std::optional<std::string> room;
        const char* message;
    } cases[] = {
        {"RMRoomTypeLiveHouse", "10101", "20001", "参数异常(type:RMRoomTypeLiveHouse)"},
        {"ZamLiveCardInfo", std::nullopt, "20001", "参数异常(userID:(null))"},
        {"ZamLiveCardInfo", std::nullopt, std::nullopt, "参数异常(roomID:(null))"},
        {"", std::nullopt, "20001", "参数异常(userID:(null))"},
        {"ZamLiveCardInfo", "10a01", "20001", "参数异常(userID:10a01)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto outcome = card(c.type, c.user, c.room, false);
        ASSERT_TRUE(outcome.done);  // before anything could be sent
        EXPECT_FALSE(outcome.card);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, -1);
        EXPECT_EQ(outcome.message(), c.message);
    }
    testing_support::runUntil([] { return false; }, 200ms);
    EXPECT_EQ(sent("ZamLiveCardInfo") + sent("RMRoomTypeLiveHouse"), before);
}

TEST_F(UserCardRequests, RepliesBuildTheCardOnlyOnTheExactSuccessText) {
    auto ok = card("ZamLiveCardInfo", "10101", "20001");
    ASSERT_TRUE(ok.card) << ok.message();
    EXPECT_EQ(ok.card->nickname()->utf8(), "看客老王");
    EXPECT_EQ(ok.card->optRight, 3u);  // the socket's own user: a level-1 administrator
    EXPECT_EQ(ok.card->optRole, 8u);

    // The success text without "ci": a card of nothing.
    realtime_testing::control(*standIn_, "reply", R"({"event":"ZamLiveCardInfo","body":{"m":"获取用户卡片成功"}})");
    auto empty = card("ZamLiveCardInfo", "10101", "20001");
    ASSERT_TRUE(empty.card);
    EXPECT_FALSE(empty.card->userId);
    EXPECT_EQ(empty.card->journal->utf8(), "欢迎来看我的直播");

    // Another text with "cd" 0 is a failure with that text.
    realtime_testing::control(*standIn_, "reply",
                              R"({"event":"ZamLiveCardInfo","body":{"cd":0,"m":"卡片维护中","ci":{"n":"x"}}})");
    auto other = card("ZamLiveCardInfo", "10101", "20001");
    EXPECT_FALSE(other.card);
    EXPECT_EQ(other.message(), "卡片维护中");

    // The server's own refusals: a foreign room, a user it does not know.
    EXPECT_EQ(card("ZamLiveCardInfo", "10101", "20002").message(), "房间不匹配");
    EXPECT_EQ(card("ZamLiveCardInfo", "999999", "20001").message(), "用户不存在");
}

TEST_F(UserCardRequests, AdministrationRepliesCarryTheirCodeAndText) {
    room_actions_testing::control(*session_, "status?rid=20001&uid=10101&ban=0");
    // A duration the server does not offer.
    auto refused = send(QVUserCardsRequest::unSpeakingContextWithType(0, "10101", 60));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 1);
    EXPECT_EQ(QVError::messageWithError(*refused.error).value_or(""), "参数错误");
    EXPECT_EQ(refused.message.value_or(""), "参数错误");
    // The anchor is not for an administrator.
    auto anchor = send(QVUserCardsRequest::unSpeakingContextWithType(0, "10001", 600));
    ASSERT_TRUE(anchor.error);
    EXPECT_EQ(QVError::messageWithError(*anchor.error).value_or(""), "不能对主播进行操作");
    // A context that does not validate sends nothing.
    const int before = sent("ZamLiveCardAddManager");
    auto invalid = send(QVUserCardsRequest::adminContextWithType(8, "10101", 1));
    ASSERT_TRUE(invalid.error);
    EXPECT_EQ(invalid.error->code, 1);
    EXPECT_EQ(sent("ZamLiveCardAddManager"), before);
    // Accepted: no error, the server's text.
    auto ok = send(QVUserCardsRequest::unSpeakingContextWithType(0, "10101", 600));
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.message.value_or(""), "操作成功");
    EXPECT_EQ(usercards_testing::status(*session_, "10101", "20001", "ban"), 1);
    room_actions_testing::control(*session_, "status?rid=20001&uid=10101&ban=0");
}

TEST_F(UserCardRequests, AStalledServerIsANetworkFailure) {
    auto settings = SocketIOCenter::getInstance().settings();
    settings.requestTimeout = 300ms;
    SocketIOCenter::getInstance().setSettings(settings);
    realtime_testing::control(*standIn_, "stall", R"({"stalled":true})");
    auto stalled = card("ZamLiveCardInfo", "10101", "20001");
    EXPECT_FALSE(stalled.card);
    EXPECT_EQ(stalled.message(), "当前网络不太给力哦，请稍后浏览");
    // An administration reply that never came is no success.
    auto admin = send(QVUserCardsRequest::speakingContextWithType(0, "10101"));
    ASSERT_TRUE(admin.error);
    EXPECT_EQ(QVError::messageWithError(*admin.error).value_or(""), "网络连接失败");
}

} // namespace
