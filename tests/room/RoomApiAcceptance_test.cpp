// Acceptance of the room API's request and socket-action half: a signed-in
// viewer's chat line comes back as a broadcast, the chat server refuses what
// it must, gifts move the balance on both sides, and administration follows
// the stand-in's rights.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "platform/base/String.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace room_actions_testing;
using testing_support::runUntil;

class RoomApiAcceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        UserGlobalSetting::resetForTesting();
        RMRequestManager::setGiftLookup([](std::string_view id) {
            return id == "10" ? RMRequestManager::CatalogueGift{base::String::make("gift-10"), 100}
                              : RMRequestManager::CatalogueGift{};
        });
    }
    void TearDown() override {
        if (subscriber_) removeAllMessages(*subscriber_);
        leaveRoom();
        RMRequestManager::setGiftLookup(nullptr);
        session_.reset();
    }

    template <class Send>
    Outcome act(Send send) {
        auto outcome = std::make_shared<Outcome>();
        bool sent = send([outcome] { outcome->done = true, outcome->succeeded = true; },
                         [outcome](const base::Error& e) { outcome->done = true, outcome->error = e; });
        if (sent) EXPECT_TRUE(runUntil([&] { return outcome->done; }));
        return *outcome;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<base::Object> subscriber_ = std::make_shared<base::Object>();
};

std::unique_ptr<testing_support::StandIn> RoomApiAcceptance::standIn_;

TEST_F(RoomApiAcceptance, AViewerChatsAndGivesInAShowRoom) {
    session_->signInAs("10231");
    control(*session_, "balance?uid=10231&coins=1000");
    ASSERT_TRUE(enterRoom("20001", 0));
    std::vector<std::string> heard;
    addMessageNames(*subscriber_, {kRMMessageChat}, [&](const std::shared_ptr<RMMessage>& m) {
        heard.push_back(m->object ? m->object->description() : std::string());
    });

    // A line comes back as the room's broadcast.
    ASSERT_TRUE(act([](auto d, auto f) { return RMRequestManager::sendChatMessage("大家晚上好", false, d, f); }).succeeded);
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    EXPECT_NE(heard.front().find("大家晚上好"), std::string::npos) << heard.front();

    // 51 characters never leave the client.
    std::string tooLong;
    for (int i = 0; i < 51; ++i) tooLong += "字";
    EXPECT_EQ(act([&](auto d, auto f) { return RMRequestManager::sendChatMessage(tooLong, false, d, f); }).message(),
              "留言不能超过50个字");

    // 100 × 3 lowers the balance by 300, and the next profile agrees.
    ASSERT_TRUE(act([](auto d, auto f) {
                    return RMRequestManager::sendGift("10", 3, "10001", [d](const base::ObjectPtr&) { d(); }, f);
                }).succeeded);
    EXPECT_EQ(localCoins(), 700);
    ASSERT_TRUE(enterRoom("20001", 0));
    EXPECT_EQ(localCoins(), 700);

    // Beyond the balance: refused, and nothing changes.
    EXPECT_FALSE(act([](auto d, auto f) {
                     return RMRequestManager::sendGift("10", 8, "10001", [d](const base::ObjectPtr&) { d(); }, f);
                 }).succeeded);
    EXPECT_EQ(localCoins(), 700);
    EXPECT_EQ(standInCoins(*session_, "10231"), 700);
}

TEST_F(RoomApiAcceptance, AdministrationIsRecordedOrRefusedByTheStandIn) {
    session_->signInAs("10221");  // rights 15
    control(*session_, "status?rid=30001&uid=10212&ban=1");
    Outcome kick = act([](auto d, auto f) {
        LiveHouseRequestManager::sendUserKickout("10212", "30001", 2592000, d, f);
        return true;
    });
    ASSERT_TRUE(kick.succeeded) << kick.message();
    std::shared_ptr<RoomUserStatusObject> status;
    act([&](auto d, auto f) {
        LiveHouseRequestManager::getUserStatus("10212", "30001",
                                               [&status, d](const std::shared_ptr<RoomUserStatusObject>& s) { status = s, d(); }, f);
        return true;
    });
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isKickout && status->isBan && status->isLv2Admin);

    session_->signInAs("10211");  // a level-1 administrator
    EXPECT_EQ(act([](auto d, auto f) {
                  LiveHouseRequestManager::sendUserKickout("10201", "30001", 3600, d, f);
                  return true;
              }).message(),
              "不能对主播进行操作");
}

} // namespace
