// The single-anchor room's red-packet queue on a recording delegate, its
// requests answered by a recording peer, its room messages posted as the bus
// and the community channel post them; on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/LoginGuide/UMShareManager.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMRedPackManager.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/redpacket/RecordingPeer.h"

namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kManagerNowMs = 1'700'000'000'000;

class RecordingDelegate : public RMRedPackManagerDelegate {
public:
    void redPackManagerDidCommingPondModel(RMRedPackManager&, const std::shared_ptr<RMPondDataModel>& pond,
                                           bool force) override {
        calls.push_back("pond " + pond->rid->utf8() + (force ? " force" : ""));
    }
    void redPackManagerDidCommingPLURedPack(RMRedPackManager&, const std::shared_ptr<RMPLURedPackModel>& packet,
                                            bool force) override {
        calls.push_back("plu " + packet->rid->utf8() + (force ? " force" : ""));
    }
    void redPackManagerDidAddingOneMessage(RMRedPackManager&, const std::shared_ptr<RMMessage>& message) override {
        calls.push_back("message " + message->name->utf8());
    }
    std::optional<bool> checkCurrentRedpackStatus() override {
        calls.push_back("check");
        return status;
    }
    void requestForFinishCurrentRedPack() override { calls.push_back("take away"); }
    void pondDataUpdateWithCoins(std::int64_t coins) override { calls.push_back("coins " + std::to_string(coins)); }

    std::vector<std::string> calls;
    std::optional<bool> status = true;
};

// A pond reply's or announcement's body: sent `agoMs` before now.
std::string pondBody(const std::string& rid, std::int64_t agoMs, std::int64_t pondCoins = 900, bool grabbed = false) {
    return R"({"id":")" + rid + R"(","pc":)" + std::to_string(pondCoins) + R"(,"ac":300,"c":3,"e":60,"s":"恭喜发财","at":)" +
           std::to_string(kManagerNowMs - agoMs) + R"(,"ct":)" + std::to_string(kManagerNowMs) +
           R"(,"ig":)" + (grabbed ? "true" : "false") + "}";
}

std::string pluBody(const std::string& rid, std::int64_t agoMs) {
    return R"({"id":")" + rid + R"(","aun":"小叶","ac":50,"rc":50,"c":3,"e":60,"s":"新年快乐","at":)" +
           std::to_string(kManagerNowMs - agoMs) + R"(,"ct":)" + std::to_string(kManagerNowMs) + "}";
}

std::string reply(const std::string& roomId, const std::string& body) {
    return R"({"roomid":)" + roomId + R"(,"body":)" + body.substr(0, body.size() - 1) + R"(,"cd":0}})";
}

std::vector<std::string> queueIds(const RMRedPackManager& manager) {
    std::vector<std::string> ids;
    for (const auto& entry : manager.envelopeQueue()) ids.push_back(RMRedPackManager::redPackIdentifier(entry));
    return ids;
}

class RedPackManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_->setWallTime(base::WallTime(std::chrono::milliseconds(kManagerNowMs)));
        UMShareManager::shareManager()->resetForTesting();
        delegate_ = std::make_shared<RecordingDelegate>();
    }
    void TearDown() override { UMShareManager::shareManager()->resetForTesting(); }

    std::shared_ptr<RMRedPackManager> manager(const std::string& roomId, int type) {
        room_ = RoomObject::initWithDic(
            base::Json::parse(R"({"room":{"id":")" + roomId + R"(","type":)" + std::to_string(type) + "}}").value());
        roomId_ = roomId;
        auto made = RMRedPackManager::create();
        made->setRoom(room_);
        made->setDelegate(delegate_);
        return made;
    }
    // The room connection entered: the pond comes back with `pond`.
    void entered(RMRedPackManager& made, const std::string& pondEvent, const std::string& pond) {
        made.startRequest();
        ASSERT_TRUE(peer_.answer(pondEvent, reply(roomId_, pond)));
    }
    void announce(const std::string& body) {
        auto message = RMMessage::messageWithName(kRMMessageCommingPeopleLiveRedpack, room_,
                                                  std::make_shared<RMMessageBaseObject>());
        message->data = base::as<base::Dictionary>(
            base::Json::parse(R"({"roomid":)" + roomId_ + R"(,"body":)" + body + "}").value());
        RMMessageManager::sendMessage(message);
    }
    std::shared_ptr<RMPondDataModel> pond(const std::string& rid, std::int64_t agoMs, bool grabbed = false) {
        auto made = modelWithJSON<RMPondDataModel>(std::string_view(pondBody(rid, agoMs, 900, grabbed)));
        made->caculateTime();
        return made;
    }
    std::shared_ptr<RMPLURedPackModel> plu(const std::string& rid, std::int64_t agoMs) {
        return modelWithJSON<RMPLURedPackModel>(std::string_view(pluBody(rid, agoMs)));
    }

    base::testing::ScopedDataRoot root_;
    base::ScopedVirtualClock clock_;
    RecordingPeer peer_;
    std::shared_ptr<RecordingDelegate> delegate_;
    std::shared_ptr<RoomObject> room_;
    std::string roomId_;
};

TEST_F(RedPackManagerTest, AnAnnouncementTakesThePacketOnScreenAwayAndKeepsThePondsCoins) {
    struct Case {
        std::optional<bool> onScreenStillRuns;
        std::vector<std::string> calls;
    } cases[] = {
        {true, {"check", "take away", "pond 7002 force"}},
        // Finished on screen: taken away at once, and again by the forced hand-over.
        {false, {"check", "take away", "take away", "pond 7002 force"}},
    };
    for (const auto& c : cases) {
        delegate_->calls.clear();
        auto made = manager("20001", 0);
        entered(*made, "PondData", pondBody("7001", 10'000, 900));
        ASSERT_EQ(delegate_->calls, std::vector<std::string>{"pond 7001"});
        delegate_->calls.clear();
        delegate_->status = c.onScreenStillRuns;
        // The announcement's own pond balance is not taken.
        announce(pondBody("7002", 0, 555));
        EXPECT_EQ(delegate_->calls, c.calls);
        EXPECT_EQ(queueIds(*made), std::vector<std::string>{"7002"});
        EXPECT_EQ(made->pondData()->rid->utf8(), "7002");
        EXPECT_EQ(made->pondData()->pondCoins, 900);
        EXPECT_EQ(made->pondDataValueOfCurrentRoom(), 900);
        EXPECT_TRUE(made->isHandling());
        EXPECT_EQ(peer_.pending("PondData"), 1u) << "the pond is fetched again";
        peer_.answer("PondData", reply("20001", pondBody("7002", 0, 700)));
        EXPECT_EQ(made->pondDataValueOfCurrentRoom(), 700);
    }
}

TEST_F(RedPackManagerTest, EnteringAgainAfterAShareChangesNothing) {
    auto made = manager("20004", 8);
    entered(*made, "PeopleLivePondData", pondBody("7001", 10'000));
    UMShareManager::shareManager()->setFromShare(true);
    made->startRequest();
    EXPECT_FALSE(UMShareManager::shareManager()->fromShare());
    EXPECT_EQ(peer_.pending("PeopleLivePondData"), 0u);
    EXPECT_EQ(queueIds(*made), std::vector<std::string>{"7001"});
    EXPECT_TRUE(made->isHandling());
}

TEST_F(RedPackManagerTest, APopWithoutForceDropsFinishedHeadsOneAfterAnother) {
    auto overdue = plu("8001", 120'000);
    overdue->caculateTime();
    struct Case {
        std::vector<base::ObjectPtr> queued;
        std::vector<std::string> calls;
        std::vector<std::string> left;
        bool handling;
    } cases[] = {
        {{pond("7001", 1'000, true), overdue, pond("7003", 1'000)}, {"pond 7003"}, {"7003"}, true},
        {{pond("7001", 1'000, true), overdue}, {}, {}, false},
    };
    for (const auto& c : cases) {
        delegate_->calls.clear();
        auto made = manager("20001", 0);
        made->setIsHandling(true);
        for (const auto& entry : c.queued) made->addRedPackWithObject(entry);
        made->setIsHandling(false);
        made->popFirstRedPackWithForceHandle(false);
        EXPECT_EQ(delegate_->calls, c.calls);
        EXPECT_EQ(queueIds(*made), c.left);
        EXPECT_EQ(made->isHandling(), c.handling);
    }
}

TEST_F(RedPackManagerTest, APondReplyOfZeroKeepsTheRidInPhoneBroadcastsOnly) {
    struct Case {
        const char* roomId;
        int type;
        const char* event;
        const char* rid;
    } cases[] = {{"20004", 8, "PeopleLivePondData", "7001"}, {"20001", 0, "PondData", "0"}};
    for (const auto& c : cases) {
        auto made = manager(c.roomId, c.type);
        entered(*made, c.event, pondBody("7001", 1'000));
        made->requestForPondWithSuccess(nullptr, nullptr);
        ASSERT_TRUE(peer_.answer(c.event, reply(c.roomId, pondBody("0", 1'000, 880))));
        EXPECT_EQ(made->pondData()->rid->utf8(), c.rid) << c.event;
        EXPECT_EQ(made->pondDataValueOfCurrentRoom(), 880);
        // Another room's reply is dropped.
        made->requestForPondWithSuccess(nullptr, nullptr);
        ASSERT_TRUE(peer_.answer(c.event, reply("30001", pondBody("9999", 1'000, 1))));
        EXPECT_EQ(made->pondDataValueOfCurrentRoom(), 880);
    }
}

TEST_F(RedPackManagerTest, TheQueueGoesBySendTimeAndGiftItemPacketsGoToTheChat) {
    auto made = manager("20004", 8);
    made->startRequest();
    made->requestForPLURedpackDataWithSuccess(nullptr, nullptr);
    // The gift-item list comes first, then the pond.
    ASSERT_TRUE(peer_.answer("PLURedpackData", reply("20004", R"({"rdl":[)" + pluBody("8001", 20'000) + "]}")));
    ASSERT_TRUE(peer_.answer("PeopleLivePondData", reply("20004", pondBody("7001", 10'000))));
    EXPECT_EQ(queueIds(*made), (std::vector<std::string>{"8001", "7001"}));
    ASSERT_EQ(peer_.pending("PLURedpackInfo"), 1u);
    ASSERT_TRUE(peer_.answer("PLURedpackInfo", reply("20004", pluBody("8001", 20'000))));
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"message kRMMessageCommingPLURedpack", "plu 8001"}));
}

TEST_F(RedPackManagerTest, FinishWithoutAPacketOnlyEndsHandlingAndInsertMovesToTheFront) {
    auto made = manager("20001", 0);
    made->setIsHandling(true);
    made->addRedPackWithObject(pond("7001", 1'000));
    auto second = pond("7002", 1'000);
    made->addRedPackWithObject(second);
    made->finishHandleRedPackWithObject(nullptr);
    EXPECT_EQ(delegate_->calls, std::vector<std::string>{"pond 7001"});
    EXPECT_EQ(queueIds(*made), (std::vector<std::string>{"7001", "7002"}));
    delegate_->calls.clear();
    made->insertRedPackWithObject(second);
    EXPECT_EQ(queueIds(*made), (std::vector<std::string>{"7002", "7001"}));
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"take away", "pond 7002 force"}));
    made->insertRedPackWithObject(nullptr);
    EXPECT_EQ(queueIds(*made).size(), 2u);
}

// A report names its packet: a late one, for a packet taken away meanwhile,
// leaves the packet handed over since alone.
TEST_F(RedPackManagerTest, AFinishReportRemovesOnlyItsPacketAndALateOneIsIgnored) {
    auto made = manager("20001", 0);
    entered(*made, "PondData", pondBody("7001", 10'000));
    auto first = made->handledRedPack();
    announce(pondBody("7002", 0));
    delegate_->calls.clear();
    made->finishHandleRedPackWithObject(first);
    EXPECT_TRUE(made->isHandling());
    EXPECT_EQ(queueIds(*made), std::vector<std::string>{"7002"});
    EXPECT_TRUE(delegate_->calls.empty());
    made->finishHandleRedPackWithObject(made->handledRedPack());
    EXPECT_FALSE(made->isHandling());
    EXPECT_TRUE(queueIds(*made).empty());
}

TEST_F(RedPackManagerTest, AGiftItemPacketWhoseStateCannotBeFetchedLetsTheNextOneCome) {
    struct Case {
        const char* name;
        const char* reply;  // null: the time-out
    } cases[] = {
        {"time-out", nullptr},
        {"refusal", R"({"roomid":20004,"body":{"cd":-1,"m":"红包不存在"}})"},
        {"another room", R"({"roomid":30001,"body":{"cd":0,"id":"8001","ct":1}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_->calls.clear();
        auto made = manager("20004", 8);
        made->setIsHandling(true);
        made->addRedPackWithObject(plu("8001", 2'000));
        made->addRedPackWithObject(pond("7001", 1'000));
        made->finishHandleRedPackWithObject(nullptr);
        ASSERT_EQ(peer_.pending("PLURedpackInfo"), 1u);
        ASSERT_TRUE(c.reply ? peer_.answer("PLURedpackInfo", c.reply) : peer_.answerTimeout("PLURedpackInfo"));
        EXPECT_EQ(delegate_->calls, std::vector<std::string>{"pond 7001"});
        EXPECT_EQ(queueIds(*made), std::vector<std::string>{"7001"});
        EXPECT_TRUE(made->isHandling());
    }
}

TEST_F(RedPackManagerTest, ThePondsBalanceGoesToTheComposerOnlyForThisRoom) {
    auto made = manager("20001", 0);
    auto post = [](const std::string& type, const std::string& dataJson) {
        auto info = base::Dictionary::make({{"type", base::String::make(type)},
                                            {"data", base::Json::parse(dataJson).value()}});
        base::NotificationCenter::defaultCenter().post(std::string(kSocketIONewCommunityMessageNotification), nullptr, info);
    };
    post("pond_remain_change", R"({"roomid":30001,"body":{"rc":5}})");
    post("pond_remain_change", R"({"body":{"rc":6}})");
    post("assign_redpack", R"({"roomid":20001,"body":{"rc":7}})");
    post("pond_remain_change", R"({"roomid":20001,"body":{"rc":700}})");
    EXPECT_TRUE(delegate_->calls.empty()) << "handed over in a later turn of the main queue";
    clock_.advance(1ms);
    EXPECT_EQ(delegate_->calls, std::vector<std::string>{"coins 700"});
    EXPECT_EQ(made->pondDataValueOfCurrentRoom(), 0) << "the manager's own pond stays";
}

} // namespace
