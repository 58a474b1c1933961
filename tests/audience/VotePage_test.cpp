// The vote page: headers' badges, option rows' buttons and bars, the
// viewer's own counts, the paid hold counter, and the list against the
// stand-in.
#include <gtest/gtest.h>

#include <chrono>

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Vote/QVProgressView.h"
#include "app/Room/Vote/VoteBaseTableViewCell.h"
#include "app/Room/Vote/VoteChargeTableViewCell.h"
#include "app/Room/Vote/VoteMainView.h"
#include "app/Room/Vote/VoteTitleView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/JsonFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/guardian/GuardianTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using base::testing::jsonFixture;

std::shared_ptr<VoteInfoObject> vote(std::int64_t id, int status, bool free, bool voted, bool show, std::int64_t price = 10) {
    return VoteInfoObject::initWithDic(jsonFixture(R"({"id":)" + std::to_string(id) + R"(,"title":"下一首唱什么","isFree":)" +
                                            (free ? "1" : "0") + R"(,"price":)" + std::to_string(price) + R"(,"status":)" +
                                            std::to_string(status) + R"(,"voted":)" + (voted ? "1" : "0") + R"(,"show":)" +
                                            (show ? "1" : "0") + "}"));
}

std::shared_ptr<VoteOptionsInfoObject> option(std::int64_t id, std::int64_t own, double percent, const char* name = "晴天") {
    return VoteOptionsInfoObject::initWithDic(jsonFixture(R"({"id":)" + std::to_string(id) + R"(,"num":3,"quantity":)" +
                                                   std::to_string(own) + R"(,"percent":)" + std::to_string(percent) +
                                                   R"(,"description":")" + name + "\"}"));
}

template <class Cell>
std::shared_ptr<Cell> row(const std::shared_ptr<VoteInfoObject>& v, std::size_t index) {
    auto cell = std::make_shared<Cell>();
    cell->didCreate();
    cell->setFrame({0, 0, 375, 68});
    cell->setSectionObject(v);
    cell->setIndexPath(ui::IndexPath{0, static_cast<int>(index)});
    cell->setObject(v->items()[index]);
    return cell;
}

TEST(VotePage, HeaderBadgesFollowStatusAndKind) {
    struct Case {
        int status;
        bool free;
        bool voted;
        const char* badge;
    };
    auto header = std::make_shared<VoteTitleView>(gfx::Rect{0, 0, 375, 50});
    header->didCreate();
    for (const Case& c : {Case{2, true, true, "已投"}, Case{2, true, false, "免费"}, Case{2, false, false, "付费"},
                          Case{3, true, true, "结束"}, Case{3, false, false, "结束"}}) {
        header->setVoteStatus(vote(501, c.status, c.free, c.voted, false));
        EXPECT_EQ(header->statusText(), c.badge) << c.status << c.free << c.voted;
    }
    header->setVoteStatus(vote(501, 7, true, false, false));
    EXPECT_EQ(header->statusText(), "结束");  // another status leaves the badge
    header->setUI(vote(501, 2, true, false, false), 1);
    EXPECT_EQ(header->numberLabel()->text(), "2");
    EXPECT_EQ(header->titleLabel()->text(), "下一首唱什么");
}

TEST(VotePage, RowButtonsFollowTheVoteAndTheViewersVotes) {
    struct Case {
        int status;
        bool free;
        bool voted;
        std::int64_t own;
        const char* title;  // "" for the voted look or an inactive button
        bool touches;
    };
    const Case cases[] = {
        {2, true, true, 1, "", false},          // the voted look
        {2, true, true, 0, "已投票", false},
        {2, true, false, 0, "投票", true},
        {2, false, true, 3, "投票", true},      // a paid vote stays open
        {3, true, true, 1, "", false},          // ended, the viewer's choice
        {3, true, true, 0, "已结束", false},
        {3, false, true, 3, "已结束", false},
        {7, true, false, 0, "", false},
    };
    for (const Case& c : cases) {
        auto v = vote(501, c.status, c.free, c.voted, true);
        v->setItems({option(5011, c.own, 50)});
        auto cell = c.free ? std::static_pointer_cast<VoteBaseTableViewCell>(row<VoteFreeTableViewCell>(v, 0))
                           : std::static_pointer_cast<VoteBaseTableViewCell>(row<VoteChargeTableViewCell>(v, 0));
        EXPECT_EQ(cell->voteButtonTitle(), c.title) << c.status << c.free << c.voted << c.own;
        EXPECT_EQ(cell->voteButtonTakesTouches(), c.touches) << c.status << c.free << c.voted << c.own;
        EXPECT_EQ(cell->coinLabel()->text(), c.free ? "免费" : "10 星币");
    }
}

TEST(VotePage, BarsShowTheShareAndLettersStandInForPictures) {
    auto v = vote(501, 2, true, false, true);
    v->setItems({option(5011, 0, 0, "晴天"), option(5012, 0, 100, "夜曲")});
    auto empty = row<VoteFreeTableViewCell>(v, 0);
    auto full = row<VoteFreeTableViewCell>(v, 1);
    EXPECT_EQ(empty->avatarTitle(), "A");
    EXPECT_EQ(full->avatarTitle(), "B");
    EXPECT_DOUBLE_EQ(empty->progressView()->frame().width(), 0);
    EXPECT_DOUBLE_EQ(full->countLabel()->frame().maxX(), full->voteButton()->frame().minX());
    EXPECT_DOUBLE_EQ(full->bottomLineView()->frame().minX(), 0);
    EXPECT_DOUBLE_EQ(empty->bottomLineView()->frame().minX(), 70);
    auto hidden = vote(502, 2, true, false, false);
    hidden->setItems({option(5021, 0, 40)});
    auto noResults = row<VoteFreeTableViewCell>(hidden, 0);
    EXPECT_TRUE(noResults->progressView()->hidden());
    EXPECT_TRUE(noResults->countLabel()->hidden());
}

TEST(VotePage, LettersGoOnPastZInTwos) {
    auto v = vote(503, 2, true, false, false);
    std::vector<base::ObjectPtr> options;
    for (int i = 0; i < 730; ++i) options.push_back(option(6000 + i, 0, 0));
    v->setItems(options);
    const struct {
        std::size_t row;
        const char* letters;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {729, "ABB"}};
    for (const auto& c : cases) EXPECT_EQ(row<VoteFreeTableViewCell>(v, c.row)->avatarTitle(), c.letters) << c.row;
}

TEST(VotePage, TheViewersOwnCountGrowsWithItsRowOffScreen) {
    guardian_testing::SignedIn viewer("10231", 50000);
    auto page = VoteMainView::create({0, 0, 375, 400});
    auto v = vote(502, 2, false, false, false);
    v->setItems({option(5021, 0, 0), option(5022, 0, 0)});
    page->voteDataSource()->sections = {v};
    page->reloadData();  // its header is closed: no row is on screen
    page->updateVoteCountChanged(base::as<base::Dictionary>(jsonFixture(
        R"({"vi":502,"pi":5021,"u":10231,"q":6,"oq":6,"options":[{"oi":5021,"q":6,"pc":100},{"oi":5022,"q":0,"pc":0}]})")));
    auto own = base::as<VoteOptionsInfoObject>(v->items()[0]);
    EXPECT_EQ(own->voteNumberOfPerson, 6);
    EXPECT_EQ(own->num, 6);
    EXPECT_DOUBLE_EQ(own->percent, 100);
    EXPECT_EQ(base::as<VoteOptionsInfoObject>(v->items()[1])->voteNumberOfPerson, 0);
    EXPECT_TRUE(v->isVoted);
    EXPECT_TRUE(v->isShowResult);
    // Someone else's vote changes the counts only.
    page->updateVoteCountChanged(base::as<base::Dictionary>(jsonFixture(
        R"({"vi":502,"pi":5022,"u":10232,"q":8,"oq":2,"options":[{"oi":5021,"q":6,"pc":75},{"oi":5022,"q":2,"pc":25}]})")));
    EXPECT_EQ(base::as<VoteOptionsInfoObject>(v->items()[1])->voteNumberOfPerson, 0);
    EXPECT_EQ(base::as<VoteOptionsInfoObject>(v->items()[1])->num, 2);
}

TEST(VotePage, MessagesMoveEndAndRemoveVotes) {
    auto page = VoteMainView::create({0, 0, 375, 400});
    auto a = vote(501, 2, true, false, false);
    auto b = vote(502, 2, false, false, false);
    auto c = vote(504, 3, true, false, false);
    for (const auto& v : {a, b, c}) v->setItems({option(v->voteId * 10 + 1, 0, 0)});
    page->voteDataSource()->sections = {a, b, c};
    page->reloadData();
    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const auto& v : page->voteDataSource()->sections) out.push_back(v->voteId);
        return out;
    };
    auto message = [&](const char* type, const std::string& body) {
        page->receiveVoteMessage(type, base::as<base::Dictionary>(jsonFixture(R"({"body":)" + body + "}")));
    };
    message("voteTop", R"({"vi":501})");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{501, 502, 504}));
    message("voteTop", R"({"vi":504})");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{504, 501, 502}));
    message("voteStatus", R"({"vi":504,"st":2,"v":{"id":504,"status":2}})");
    EXPECT_EQ(c->status, 2u);
    EXPECT_EQ(c->items().size(), 1u);  // a listed vote keeps its options
    message("voteStatus", R"({"vi":501,"st":3})");
    EXPECT_EQ(a->status, 3u);
    message("voteStatus", R"({"vi":502,"st":9})");
    message("voteStatus", R"({"vi":999,"st":4})");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{504, 501}));
    message("voteStatus", R"({"vi":501,"st":4})");
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{504}));
    // The one vote left opens.
    auto header = page->voteDataSource()->getSectionTitleView(504);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isExpand());
    EXPECT_FALSE(page->emptyView()->hidden() && page->voteDataSource()->sections.empty());
    message("voteStatus", R"({"vi":504,"st":4})");
    EXPECT_FALSE(page->emptyView()->hidden());
}

// The page takes only its own room's vote messages.
TEST(VotePage, AnotherRoomsVoteMessagesChangeNothing) {
    auto page = VoteMainView::create({0, 0, 375, 400});
    page->setRoomId("30001");
    auto a = vote(501, 2, true, false, false);
    a->setItems({option(5011, 0, 0)});
    page->voteDataSource()->sections = {a};
    page->reloadData();
    auto post = [](const std::string& roomid) {
        auto info = base::Dictionary::make(
            {{"type", base::String::make("voteStatus")},
             {"data", jsonFixture(R"({"roomid":)" + roomid + R"(,"body":{"vi":501,"st":3}})")}});
        base::NotificationCenter::defaultCenter().post(
            base::Notification{std::string(kSocketIONewMessageNotification), nullptr, info});
        testing_support::runMainQueueDry();
    };
    for (const std::string roomid : {"30002", "\"20001\""}) {
        post(roomid);
        EXPECT_EQ(a->status, 2u) << roomid;
    }
    post("30001");
    EXPECT_EQ(a->status, 3u);
}

// The only vote opens once: closed by the viewer, a later reload leaves it closed.
TEST(VotePage, TheOnlyVoteOpensOnce) {
    auto page = VoteMainView::create({0, 0, 375, 400});
    auto only = vote(501, 2, true, false, false);
    only->setItems({option(5011, 0, 0)});
    page->voteDataSource()->sections = {only};
    page->reloadData();
    auto header = page->voteDataSource()->getSectionTitleView(501);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isExpand());  // nothing asked it to open
    // Started again by the server, the listed vote moves up and opens.
    page->receiveVoteMessage("voteStatus", base::as<base::Dictionary>(jsonFixture(R"({"body":{"vi":501,"st":2,"v":{"id":501,"status":2}}})")));
    header = page->voteDataSource()->getSectionTitleView(501);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isExpand());
    page->headerTapped(*header);
    EXPECT_FALSE(header->isExpand());
    page->reloadData();
    header = page->voteDataSource()->getSectionTitleView(501);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->isExpand());
}

TEST(VotePage, HoldingCountsFasterTheLongerItIsHeldUpToTheCoins) {
    struct Case {
        std::int64_t coins;
        std::vector<std::pair<double, std::int64_t>> marks;  // seconds held, count shown
        bool fingerOnList;  // the finger rests on the list, which runs the loop in its tracking mode
    };
    const Case cases[] = {
        {50000, {{0.9, 0}, {1.0, 1}, {2.0, 2}, {3.0, 3}, {4.5, 6}, {5.3, 10}}, false},
        {40, {{3.0, 3}, {4.0, 4}, {8.0, 4}}, false},
        {50000, {{1.0, 1}, {4.5, 6}}, true},
    };
    for (const Case& c : cases) {
        base::ScopedVirtualClock clock;
        guardian_testing::SignedIn viewer("10231", c.coins);
        auto page = VoteMainView::create({0, 0, 375, 600});
        auto v = vote(502, 2, false, false, false);
        v->setItems({option(5021, 0, 0, "加一首")});
        page->voteDataSource()->sections = {v};
        page->reloadData();
        auto header = page->voteDataSource()->getSectionTitleView(502);
        ASSERT_TRUE(header);
        page->headerTapped(*header);
        ASSERT_TRUE(header->isExpand());
        page->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<VoteChargeTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        if (c.fingerOnList) page->tableView()->trackingBegan();
        cell->voteClipBtnPressed();
        ASSERT_TRUE(cell->timerRunning());
        double held = 0;
        for (const auto& [at, count] : c.marks) {
            while (held + 0.05 < at + 1e-9) {
                clock.advance(std::chrono::milliseconds(50));
                held += 0.05;
                base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(0));
            }
            EXPECT_EQ(cell->countOfPerson(), count) << c.coins << " at " << at << (c.fingerOnList ? " on the list" : "");
        }
        if (c.fingerOnList) page->tableView()->trackingEnded();
        // The count's pop-up stands over the list's section headers.
        ASSERT_TRUE(cell->popView() && cell->popView()->superview());
        EXPECT_GT(cell->popView()->zPosition(), header->zPosition());
        cell->closeTimer();
        EXPECT_FALSE(cell->timerRunning());
        EXPECT_FALSE(cell->popView() && cell->popView()->superview());
    }
}

} // namespace

namespace {

// ---- Against the stand-in

class VoteStandInTest : public guardian_testing::GuardianTest {
protected:
    std::shared_ptr<VoteMainView> openPage() {
        roomObject_ = enter("30001", "10231");
        EXPECT_TRUE(roomObject_);
        auto page = VoteMainView::create({0, 0, 375, 600});
        page->setRoomId("30001");
        page->loadData();
        EXPECT_TRUE(until([&] { return page->voteDataSource()->sections.size() == 3; }));
        return page;
    }
    std::shared_ptr<VoteChargeTableViewCell> openPaidRow(VoteMainView& page) {
        auto header = page.voteDataSource()->getSectionTitleView(502);
        if (!header) return nullptr;
        page.headerTapped(*header);
        auto v = page.voteDataSource()->getSectionObjectById(502);
        if (!until([&] { return !v->items().empty(); })) return nullptr;
        page.tableView()->layoutIfNeeded();
        const auto section = page.voteDataSource()->indexOfVote(502);
        return std::dynamic_pointer_cast<VoteChargeTableViewCell>(page.tableView()->cellForRowAtIndexPath({static_cast<int>(section), 0}));
    }
    // Holds for `seconds` on the virtual clock, running the main loop between ticks.
    static void hold(base::ScopedVirtualClock& clock, double seconds) {
        for (double held = 0; held + 1e-9 < seconds; held += 0.05) {
            clock.advance(std::chrono::milliseconds(50));
            base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(0));
        }
    }
    std::shared_ptr<RoomObject> roomObject_;
};

TEST_F(VoteStandInTest, TheListLeavesClosedVotesOutAndOpensNoneOfSeveral) {
    auto page = openPage();
    std::vector<std::int64_t> ids;
    for (const auto& v : page->voteDataSource()->sections) ids.push_back(v->voteId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{501, 502, 504}));
    for (auto id : ids) {
        auto header = page->voteDataSource()->getSectionTitleView(id);
        EXPECT_TRUE(!header || !header->isExpand()) << id;
    }
    EXPECT_TRUE(page->emptyView()->hidden());
}

TEST_F(VoteStandInTest, CoinsForFourStopTheCountAtFourAndSendFour) {
    base::ScopedVirtualClock clock;
    auto page = openPage();
    room_actions_testing::control(*session_, "balance?uid=10231&coins=40");
    QVApp::sharedApp().currentUser()->setCoins(40);
    auto cell = openPaidRow(*page);
    ASSERT_TRUE(cell);
    cell->voteClipBtnPressed();
    hold(clock, 8);
    EXPECT_EQ(cell->countOfPerson(), 4);
    EXPECT_EQ(cell->popLabel()->text(), "+4");
    // Letting go outside the button sends like inside.
    cell->voteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpOutside);
    EXPECT_FALSE(cell->timerRunning());
    ASSERT_TRUE(until([&] { return room_actions_testing::standInCoins(*session_, "10231") == 0; }));
    ASSERT_TRUE(until([] { return QVApp::sharedApp().currentUser()->coins() == 0; }));
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(base::UserDefaults::standard().integerForKey(VoteChargeTableViewCell::kTipsCountKey), 4);
}

TEST_F(VoteStandInTest, QuickVotesShowTheTipThreeTimesAndARefusalNone) {
    base::ScopedVirtualClock clock;
    auto page = openPage();
    base::UserDefaults::standard().removeObjectForKey(VoteChargeTableViewCell::kTipsCountKey);
    room_actions_testing::control(*session_, "balance?uid=10231&coins=1000");
    QVApp::sharedApp().currentUser()->setCoins(1000);
    auto cell = openPaidRow(*page);
    ASSERT_TRUE(cell);
    for (int vote = 1; vote <= 4; ++vote) {
        cell->voteClipBtnPressed();
        cell->voteBtnClipBtnUp();
        ASSERT_TRUE(until([&] { return QVApp::sharedApp().currentUser()->coins() == 1000 - 10 * vote; })) << vote;
        base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(50));
        const bool tip = cell->tipView() && cell->tipView()->superview();
        EXPECT_EQ(tip, vote <= 3) << vote;
        EXPECT_EQ(base::UserDefaults::standard().integerForKey(VoteChargeTableViewCell::kTipsCountKey), std::min(vote, 3));
        hold(clock, 1.1);  // the tip goes after a second
    }
    EXPECT_EQ(room_actions_testing::standInCoins(*session_, "10231"), 960);
    // The server refuses (no coins there): nothing is deducted and no tip shows.
    base::UserDefaults::standard().removeObjectForKey(VoteChargeTableViewCell::kTipsCountKey);
    room_actions_testing::control(*session_, "balance?uid=10231&coins=0");
    cell->voteClipBtnPressed();
    cell->voteBtnClipBtnUp();
    until([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(QVApp::sharedApp().currentUser()->coins(), 960);
    EXPECT_FALSE(base::UserDefaults::standard().objectForKey(VoteChargeTableViewCell::kTipsCountKey));
}

// A vote held to a count stores 4 under "voteTipsCount" and shows no tip.
TEST_F(VoteStandInTest, AHeldVoteStoresFourAndShowsNoTip) {
    base::ScopedVirtualClock clock;
    auto page = openPage();
    base::UserDefaults::standard().removeObjectForKey(VoteChargeTableViewCell::kTipsCountKey);
    room_actions_testing::control(*session_, "balance?uid=10231&coins=1000");
    QVApp::sharedApp().currentUser()->setCoins(1000);
    auto cell = openPaidRow(*page);
    ASSERT_TRUE(cell);
    cell->voteClipBtnPressed();
    hold(clock, 2.05);
    ASSERT_EQ(cell->countOfPerson(), 2);
    cell->voteBtnClipBtnUp();
    ASSERT_TRUE(until([&] { return QVApp::sharedApp().currentUser()->coins() == 980; }));
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(base::UserDefaults::standard().integerForKey(VoteChargeTableViewCell::kTipsCountKey), 4);
    EXPECT_FALSE(cell->tipView() && cell->tipView()->superview());
    EXPECT_EQ(room_actions_testing::standInCoins(*session_, "10231"), 980);
}

// Opening a vote closes the one open before; a vote the server starts comes
// in on top once its options are fetched, and not at all when they cannot be.
TEST_F(VoteStandInTest, OneVoteOpenAtATimeAndANewVoteNeedsItsOptions) {
    auto page = openPage();
    auto first = page->voteDataSource()->getSectionTitleView(501);
    auto second = page->voteDataSource()->getSectionTitleView(502);
    ASSERT_TRUE(first && second);
    page->headerTapped(*first);
    ASSERT_TRUE(until([&] { return first->isExpand(); }));
    page->headerTapped(*second);
    ASSERT_TRUE(until([&] { return second->isExpand(); }));
    EXPECT_FALSE(first->isExpand());

    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const auto& v : page->voteDataSource()->sections) out.push_back(v->voteId);
        return out;
    };
    auto startVote = [&](std::int64_t id, int status) {
        guardian_testing::post(*standIn_, "__test/room/vote",
                               R"({"roomId":"30001","vote":{"id":)" + std::to_string(id) +
                                   R"(,"owner":10201,"title":"加场投票","isFree":1,"price":0,"status":)" + std::to_string(status) +
                                   R"(,"options":[{"id":)" + std::to_string(id * 10 + 1) + R"(,"description":"好","url":"","num":0}]}})");
    };
    const auto asked = guardian_testing::requestsUnder(*standIn_, "v1/vote/list_options");
    guardian_testing::post(*standIn_, "__test/fault", R"({"path":"v1/vote/list_options","mode":"status","status":500,"count":1})");
    startVote(505, 2);
    ASSERT_TRUE(until([&] { return guardian_testing::requestsUnder(*standIn_, "v1/vote/list_options") > asked; }));
    startVote(506, 2);
    ASSERT_TRUE(until([&] { return !ids().empty() && ids().front() == 506; }));
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{506, 501, 502, 504}));
    // The stand-in's list as the other tests know it.
    startVote(505, 4);
    startVote(506, 4);
    EXPECT_TRUE(until([&] { return ids().size() == 3; }));
}

} // namespace

namespace {

class PushingRoom : public VoteMainViewDelegate {
public:
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::NavigationController> voteNavigationController() override { return navigation; }
};

TEST(VotePage, ShortOfCoinsTheAlertOffersRechargeAndADisconnectionDismissesIt) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    guardian_testing::SignedIn viewer("10232", 5);
    auto room = std::make_shared<PushingRoom>();
    room->navigation = navigation;
    auto page = VoteMainView::create({0, 0, 375, 600});
    page->setDelegate(room);
    root->view()->addSubview(page);
    auto v = vote(502, 2, false, false, false);
    v->setItems({option(5021, 0, 0)});
    page->voteDataSource()->sections = {v};
    page->reloadData();
    page->headerTapped(*page->voteDataSource()->getSectionTitleView(502));
    page->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VoteChargeTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    cell->voteClipBtnPressed();
    EXPECT_FALSE(cell->timerRunning());
    ASSERT_EQ(page->voteDataSource()->alertViewArray.size(), 1u);
    auto alert = page->voteDataSource()->alertViewArray[0];
    EXPECT_EQ(alert->title(), "剩余星币不足");
    // "去充值" pushes the recharge screen.
    cell->clickedButtonAtIndex(*alert, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<InAppPurchasesViewController>(navigation->topViewController()));
    cell->voteClipBtnPressed();
    ASSERT_EQ(page->voteDataSource()->alertViewArray.size(), 2u);
    page->socketDisconnected();
    EXPECT_TRUE(page->voteDataSource()->alertViewArray.empty());
    EXPECT_FALSE(alert->isVisible());
}

TEST(VotePage, ASignedOutViewerCountsNothing) {
    auto page = VoteMainView::create({0, 0, 375, 600});
    auto v = vote(502, 2, false, false, false);
    v->setItems({option(5021, 0, 0)});
    page->voteDataSource()->sections = {v};
    page->reloadData();
    page->headerTapped(*page->voteDataSource()->getSectionTitleView(502));
    page->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VoteChargeTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    cell->voteClipBtnPressed();
    EXPECT_FALSE(cell->isLogined());
    EXPECT_FALSE(cell->timerRunning());
    EXPECT_TRUE(page->voteDataSource()->alertViewArray.empty());
}

} // namespace

namespace {

TEST(VotePage, TheViewersFreeVoteFlipsItsRowAndClosesTheOthers) {
    base::ScopedVirtualClock clock;
    guardian_testing::SignedIn viewer("10231", 0);
    auto page = VoteMainView::create({0, 0, 375, 600});
    auto v = vote(501, 2, true, false, false);
    v->setItems({option(5011, 0, 75, "晴天"), option(5012, 0, 25, "夜曲")});
    page->voteDataSource()->sections = {v};
    page->reloadData();
    page->headerTapped(*page->voteDataSource()->getSectionTitleView(501));
    page->tableView()->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<VoteBaseTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    auto second = std::dynamic_pointer_cast<VoteBaseTableViewCell>(page->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->voteButtonTitle(), "投票");
    page->receiveVoteMessage("vote", base::as<base::Dictionary>(jsonFixture(
        R"({"body":{"vi":501,"pi":5011,"u":10231,"q":5,"oq":1,"options":[{"oi":5011,"q":4,"pc":80},{"oi":5012,"q":1,"pc":20}]}})")));
    EXPECT_EQ(second->voteButtonTitle(), "已投票");
    // The flip turns the button edge-on and back over 0.6 s, then it is closed.
    for (int step = 0; step < 20; ++step) {
        clock.advance(std::chrono::milliseconds(50));
        base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(0));
    }
    EXPECT_EQ(first->voteButtonTitle(), "");
    EXPECT_FALSE(first->voteButtonTakesTouches());
    EXPECT_EQ(page->voteDataSource()->getSectionTitleView(501)->statusText(), "已投");
    EXPECT_FALSE(first->countLabel()->hidden());
}

} // namespace

namespace {

TEST(VotePage, AnOptionPictureThatCannotLoadLeavesTheLetter) {
    auto v = vote(501, 2, true, false, false);
    auto pictured = VoteOptionsInfoObject::initWithDic(jsonFixture(R"({"id":5011,"description":"晴天","url":"ftp://127.0.0.1/none.png"})"));
    v->setItems({option(5010, 0, 0), pictured});
    auto cell = row<VoteFreeTableViewCell>(v, 1);
    EXPECT_EQ(cell->avatarTitle(), "");
    ASSERT_TRUE(testing_support::runUntil([&] { return !cell->avatarTitle().empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(cell->avatarTitle(), "B");
}

} // namespace
