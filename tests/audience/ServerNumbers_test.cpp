// Numbers from the server or a peer at the ends of the 64-bit range, at every
// room view that adds, subtracts or multiplies them: what is only shown
// stops at the range's end, what is spent is refused. One table; each case
// drives the view as the room does and reports what the user sees.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Audience/QVAudienceHotCell.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "app/Room/Views/QVRMComboView.h"
#include "app/Room/Views/RMChatGiftLayout.h"
#include "app/Room/Views/RMChatGiftViewCell.h"
#include "app/Room/Vote/VoteChargeTableViewCell.h"
#include "app/Room/Vote/VoteMainView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/testing/JsonFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/guardian/GuardianTesting.h"
#include "tests/redpacket/RecordingPeer.h"
#include "tests/redpacket/RedPacketTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using base::testing::jsonFixture;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kTwo62 = std::int64_t{1} << 62;
const std::string kMaxText = std::to_string(kMax);

class ServerNumbers : public ::testing::Test {
protected:
    void TearDown() override { QVCommunityView::setSenderForTesting(nullptr); }

public:
    // Each drives one site and reports what it shows (the table's cases call them).

    // Frames of the virtual clock with the main queue run between them.
    void run(std::chrono::milliseconds time) {
        for (auto left = time; left > 0ms; left -= 50ms) {
            screen_.clock().advance(50ms);
            base::RunLoop::main().runUntil([] { return false; }, 0ms);
            testing_support::runMainQueueDry();
        }
    }
    template <class Input>
    static void type(const std::shared_ptr<Input>& input, const std::string& digits) {
        input->becomeFirstResponder();
        for (char digit : digits) input->insertText(std::string(1, digit));
    }

    std::string hotness() {
        auto room = RoomObject::initWithDic(jsonFixture(
            R"({"room":{"id":"30001","type":3,"hotShow":true},"anchor":{"id":"10001","nickName":"星光小鹿","level":12},)"
            R"("screen":{"onlineNum":45,"hot":7}})"));
        auto view = QVAudienceView::create({0, 0, 375, 500});
        view->setNetworkStatus([] { return static_cast<std::int64_t>(ReachableViaWiFi); });
        view->setLiveHouseObject(room);
        view->rootTableView()->layoutIfNeeded();
        std::shared_ptr<QVAudienceHotCell> hot;
        for (const auto& cell : view->cellArr())
            if (auto found = std::dynamic_pointer_cast<QVAudienceHotCell>(cell)) hot = found;
        if (!hot) return "no hotness row";
        view->setCurHotValue(kTwo62);
        view->setCurHotValue(kTwo62);
        return hot->hotLabel()->text();
    }

    std::string giftBoardGap(std::int64_t higher, std::int64_t own) {
        guardian_testing::SignedIn me("20003");
        QVProfile::currentProfile()->username = base::String::make("观众乙");
        auto top = LivingRankUserObject::initWithDic(jsonFixture(R"({"userId":"20009","nickName":"榜首"})"));
        auto mine = LivingRankUserObject::initWithDic(jsonFixture(R"({"userId":"20003","nickName":"观众乙"})"));
        top->coins = higher;
        mine->coins = own;
        auto board = LiveHouseGiftBoardView::create();
        board->setRankUsers(LiveHouseGiftBoardView::RankList{top, mine});
        return board->curRankLabel()->text();
    }

    // The daily reset of a "daily_task_init" whose day ends `toend` seconds away.
    std::string communityReset(std::int64_t toend) {
        QVCommunityView::setSenderForTesting([](std::string_view, const std::shared_ptr<base::Dictionary>&,
                                                std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> done) {
            auto response = std::make_shared<QVSocketIOResponse>();
            response->data = base::Dictionary::make({{"body", base::Dictionary::make()}});
            done(response);
        });
        guardian_testing::SignedIn me("10231");
        auto view = QVCommunityView::create({0, 0, 375, 603});
        view->loadData();
        run(100ms);
        view->handleCommunityMessage("daily_task_init",
                                     base::as<base::Dictionary>(jsonFixture(
                                         R"({"t":0,"isf":1,"toend":)" + std::to_string(toend) +
                                         R"(,"data":[{"id":11,"ty":2,"n":"a","max":1,"re":1}]})")));
        if (!view->dataSource()->personalTaskArray || view->dataSource()->personalTaskArray->empty()) return "no task";
        auto task = (*view->dataSource()->personalTaskArray)[0];
        run(1000ms);
        std::string out = task->receiveCount == 1 ? "kept" : "reset at once";
        screen_.clock().advance(std::chrono::hours(24));
        run(100ms);
        out += task->receiveCount == -1 ? ", reset within a day" : ", not reset within a day";
        view->stopTimer();
        return out;
    }

    static std::string rankCircleProgress(std::int64_t start, std::int64_t current, std::int64_t end) {
        auto circle = std::make_shared<QVComunityRankCircleObject>();
        circle->startExperience = start, circle->currentExperience = current, circle->endExperience = end;
        return std::to_string(std::lround(circle->progress() * 100)) + "%";
    }

    // The composer's tips and send button after typing the count and the coins; then, when
    // `send`, whether sending (the button's action) sent anything.
    std::string composer(std::int64_t pond, std::uint64_t tab, const std::string& count, const std::string& coins,
                         bool send = false) {
        auto composer = QVRedEnvelopesSendView::create();
        composer->setTotalCoin(pond);
        composer->showInView(screen_.window());
        screen_.run(400ms);
        composer->setCurrentTabIndex(tab);
        type(composer->countTextField(), count);
        type(composer->coinTextField(), coins);
        std::string out = composer->tipsLabel1()->text();
        if (!composer->tipsLabel2()->text().empty()) out += " | " + composer->tipsLabel2()->text();
        out += composer->sendButton()->enabled() ? " | 可发送" : " | 不可发送";
        if (send) {
            const auto before = peer_.requests().size();
            composer->send();
            out += peer_.requests().size() == before ? " | 未发出" : " | 已发出";
        }
        composer->removeFromSuperview();
        return out;
    }

    // A gift row counting up to `count`, its first tick coming `late`.
    std::string giftCombo(std::int64_t count, std::chrono::milliseconds late) {
        guardian_testing::SignedIn me("10231");
        if (!GiftCacheManager::shareInstance().storeGiftConfigure(jsonFixture(
                R"({"sign":"numbers","gifts":{"2":{"id":2,"name":"礼物2","price":10,"bIcon":"http://127.0.0.1:9/g.png"}}})")))
            return "no catalogue";
        auto room = RoomObject::initWithDic(jsonFixture(R"({"room":{"id":"20001","type":0},"anchor":{"id":"10001"}})"));
        auto object = RMMessageBaseObject::messageWithBody(
            jsonFixture(R"({"i":"501","n":"送礼人","g":"2","q":)" + std::to_string(count) + "}"));
        auto layout = RMChatGiftLayout::layoutWithMsg(RMMessage::messageWithName(kRMMessageSendGift, room, object));
        if (!layout) return "no row";
        auto cell = RMChatGiftViewCell::create();
        screen_.window()->addSubview(cell);
        cell->setLayout(layout);
        screen_.clock().advance(late);
        testing_support::runMainQueueDry();
        const std::string shown = cell->countLabel()->text();
        cell->removeFromSuperview();
        return shown;
    }

    // Holds a paid vote until `held` votes are counted, the price then changes to `price`, and lets go.
    std::string voteCharge(std::int64_t coins, std::int64_t held, std::int64_t price) {
        guardian_testing::SignedIn viewer("10231", coins);
        auto page = VoteMainView::create({0, 0, 375, 600});
        screen_.window()->addSubview(page);
        auto vote = VoteInfoObject::initWithDic(
            jsonFixture(R"({"id":502,"title":"加一首","isFree":0,"price":10,"status":2,"voted":0,"show":0})"));
        vote->setItems({VoteOptionsInfoObject::initWithDic(jsonFixture(R"({"id":5021,"num":3,"description":"晴天"})"))});
        page->voteDataSource()->sections = {vote};
        page->reloadData();
        auto header = page->voteDataSource()->getSectionTitleView(502);
        if (!header) return "no header";
        page->headerTapped(*header);
        page->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<VoteChargeTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        if (!cell) return "no row";
        cell->voteClipBtnPressed();
        for (int frames = 0; cell->countOfPerson() < held && frames < 400; ++frames) run(50ms);
        vote->price = price;
        cell->voteBtnClipBtnUp();
        std::string out = page->voteDataSource()->alertViewArray.empty()
                              ? std::string("sent")
                              : page->voteDataSource()->alertViewArray.back()->title();
        out += viewer.user()->coins() == coins ? ", coins kept" : ", coins changed";
        for (const auto& alert : page->voteDataSource()->alertViewArray) alert->dismissWithClickedButtonIndex(0, false);
        page->voteDataSource()->alertViewArray.clear();
        page->removeFromSuperview();
        return out;
    }

protected:
    redpacket_testing::OffscreenWindow screen_;
    RecordingPeer peer_;
};

TEST_F(ServerNumbers, ShownValuesStopAtTheRangesEndAndSpentValuesAreRefused) {
    const struct Case {
        const char* site;
        std::function<std::string(ServerNumbers&)> run;
        std::string shown;
    } cases[] = {
        {"two hotness pushes of 2^62", [](ServerNumbers& t) { return t.hotness(); }, "(" + kMaxText + ")"},
        {"the gift board's gap under a top of 2^63-1",
         [](ServerNumbers& t) { return t.giftBoardGap(kMax, 5); }, "观众乙，只需" + kMaxText + "星币即可夺冠！"},
        {"the gift board's gap over an own total of -2^63",
         [](ServerNumbers& t) { return t.giftBoardGap(10, kMin); }, "观众乙，只需" + kMaxText + "星币即可夺冠！"},
        {"a community day end of 2^62 s", [](ServerNumbers& t) { return t.communityReset(kTwo62); },
         "kept, reset within a day"},
        {"a community day end of 2^63-1 s", [](ServerNumbers& t) { return t.communityReset(kMax); },
         "kept, reset within a day"},
        {"a rank circle from -2^63 to 2^63-1", [](ServerNumbers&) { return rankCircleProgress(kMin, 0, kMax); }, "50%"},
        {"a rank circle at its end", [](ServerNumbers&) { return rankCircleProgress(kMin, kMax, kMax); }, "100%"},
        {"a pond of 2^63-1 split in 50 of 2^63-1",
         [](ServerNumbers& t) { return t.composer(kMax, 1, "50", kMaxText, true); },
         "红包总额：" + kMaxText + "星币 | 小金库余额：" + kMaxText + "星币 (余额不足) | 不可发送 | 未发出"},
        {"a pond of 2^63-1 with 99 packets of 2^63-1",
         [](ServerNumbers& t) { return t.composer(kMax, 1, "99", kMaxText); },
         "红包总额：" + kMaxText + "星币 (红包个数不能超过50) | 小金库余额：" + kMaxText + "星币 | 不可发送"},
        {"a pond of -2^63 with 99 packets", [](ServerNumbers& t) { return t.composer(kMin, 0, "99", "999"); },
         "小金库余额：0星币 (红包个数不能超过50) | 不可发送"},
        {"a combo of 2^63-1 ticked late", [](ServerNumbers& t) { return t.giftCombo(kMax, 5000ms); },
         "X" + QVRMComboView::countText(static_cast<std::uint64_t>(kMax))},
        {"a vote whose price grows to 2^62 while held",
         [](ServerNumbers& t) { return t.voteCharge(kMax, 2, kTwo62); }, "剩余星币不足, coins kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(c.run(*this), c.shown);
    }
}

}  // namespace
