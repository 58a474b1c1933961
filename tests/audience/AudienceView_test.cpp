// The audience page: its sections by room, paging online users over the real
// chat server, refreshes, and what a missing network does.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/BaseUI/QVVUNRefreshTableHeaderView.h"
#include "app/NetWork/Reachability.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceHotCell.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/JsonFixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/guardian/GuardianTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using base::testing::jsonFixture;

std::shared_ptr<RoomObject> room(const std::string& info, std::int64_t online = 45) {
    return RoomObject::initWithDic(jsonFixture(R"({"room":)" + info + R"(,"anchor":{"id":"10001","nickName":"星光小鹿","level":12},
        "screen":{"onlineNum":)" + std::to_string(online) + R"(,"hot":7}})"));
}

// Answers the anchor rank at once with `anchors` anchors.
class RecordingAudienceDelegate : public QVAudienceViewDelegate {
public:
    std::size_t anchors = 0;
    int rankRequests = 0;
    std::vector<std::string> tappedUsers;
    void sendRequestOfAnchorRankWithSuccess(AnchorRankSuccess success, AnchorRankFailed) override {
        ++rankRequests;
        std::string rank;
        for (std::size_t i = 0; i < anchors; ++i) rank += (i ? "," : "") + std::string(R"({"anchorId":")") + std::to_string(10201 + i) + "\"}";
        auto model = QVAudienceAnchorRankShowModel::withData(jsonFixture(R"({"title":"艺人榜","rank":[)" + rank + "]}"));
        if (anchors > 0) success(model);
    }
    void audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr&, const base::ObjectPtr& item) override {
        if (auto user = base::as<OnlineUserObject>(item)) tappedUsers.push_back(user->userId->utf8());
    }
};

std::shared_ptr<QVAudienceView> page(const std::shared_ptr<RoomObject>& roomObject,
                                     const std::shared_ptr<RecordingAudienceDelegate>& delegate) {
    auto view = QVAudienceView::create({0, 0, 375, 500});
    view->setNetworkStatus([] { return static_cast<std::int64_t>(ReachableViaWiFi); });
    view->setDelegate(delegate);
    view->setLiveHouseObject(roomObject);
    return view;
}

std::vector<std::int64_t> kinds(const QVAudienceView& view) {
    std::vector<std::int64_t> out;
    for (const auto& group : view.typeGroups()) out.push_back(group->type);
    return out;
}

std::shared_ptr<base::Array> users(std::int64_t from, std::int64_t count, const std::string& extra = "") {
    std::string entries;
    for (std::int64_t i = 0; i < count; ++i)
        entries += (i ? "," : "") + std::string(R"({"uid":)") + std::to_string(from + i) + R"(,"nickname":"u)" + std::to_string(from + i) + "\"}";
    if (!extra.empty()) entries += (entries.empty() ? "" : ",") + extra;
    auto list = base::MutableArray::make();
    for (const auto& entry : base::as<base::Array>(jsonFixture("[" + entries + "]"))->objects()) list->addObject(OnlineUserObject::initWithDic(entry));
    return list;
}

std::vector<std::string> ids(const QVAudienceView& view) {
    std::vector<std::string> out;
    for (const auto& entry : view.fansList()->objects()) out.push_back(base::as<OnlineUserObject>(entry)->userId->utf8());
    return out;
}

TEST(AudienceView, SectionsFollowTheRoom) {
    struct Case {
        const char* info;
        std::size_t anchors;
        std::vector<std::int64_t> kinds;
        std::vector<double> heights;
    };
    const Case cases[] = {
        {R"({"id":"30001","type":3,"hotShow":true})", 0, {4, 5}, {35, 430}},
        {R"({"id":"30001","type":3})", 0, {5}, {465}},
        {R"({"id":"30001","type":3,"anchorRankShow":true,"fansRankShow":true,"showOrder":false})", 2, {1, 0}, {514, 214}},
        {R"({"id":"30001","type":3,"anchorRankShow":true,"fansRankShow":true,"showOrder":true})", 3, {0, 1}, {214, 514}},
        {R"({"id":"30001","type":3,"anchorRankShow":true})", 4, {0}, {383}},
        {R"({"id":"30001","type":3,"anchorRankShow":true})", 6, {0}, {383}},
        {R"({"id":"30001","type":3,"anchorRankShow":true,"hotShow":true})", 7, {4, 0}, {35, 552}},
        {R"({"id":"30001","type":3,"fansRankShow":true})", 0, {1}, {514}},
        {R"({"id":"20001","type":0})", 0, {1, 2, 3}, {519, 44, 50}},
        {R"({"id":"20001","type":1})", 0, {}, {}},
    };
    for (const Case& c : cases) {
        auto delegate = std::make_shared<RecordingAudienceDelegate>();
        delegate->anchors = c.anchors;
        auto view = page(room(c.info), delegate);
        EXPECT_EQ(kinds(*view), c.kinds) << c.info;
        std::vector<double> heights;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) heights.push_back(view->getRowHeightWinthIndex(static_cast<std::int64_t>(i)));
        EXPECT_EQ(heights, c.heights) << c.info << " " << c.anchors;
        EXPECT_DOUBLE_EQ(view->getRowHeightWinthIndex(static_cast<std::int64_t>(c.kinds.size())), 0);
    }
}

TEST(AudienceView, AFirstPageKeepsTheAnchorOnceAtTheTopAndBuildsAMissingOne) {
    auto delegate = std::make_shared<RecordingAudienceDelegate>();
    auto view = page(room(R"({"id":"20001","type":0})"), delegate);
    const auto generation = view->refreshGeneration();
    view->onlineUsersArrived(users(1, 2, R"({"uid":10001,"nickname":"早先"},{"uid":3,"nickname":"u3"},{"uid":10001,"nickname":"后来"})"), generation);
    EXPECT_EQ(ids(*view), (std::vector<std::string>{"10001", "1", "2", "3"}));
    EXPECT_EQ(base::as<OnlineUserObject>(view->fansList()->objectAtIndex(0))->userName->utf8(), "后来");
    EXPECT_EQ(view->pageNum(), 1u);
    EXPECT_EQ(view->loadMoreTableFooterView()->state(), LoadMoreTableFooterView::kFinished);

    view->vunRefreshTableHeaderDidTriggerRefresh(*view->refreshHeaderView());
    view->onlineUsersArrived(users(1, 20), view->refreshGeneration());
    auto built = base::as<OnlineUserObject>(view->fansList()->objectAtIndex(0));
    EXPECT_EQ(built->userId->utf8(), "10001");
    EXPECT_EQ(built->userName->utf8(), "星光小鹿");
    EXPECT_TRUE(built->isLogined);
    EXPECT_EQ(view->fansList()->count(), 21u);
    EXPECT_EQ(view->loadMoreTableFooterView()->state(), LoadMoreTableFooterView::kNormal);

    // A later page: one entry per user (the later wins), highest level first, no anchor.
    view->onlineUsersArrived(users(30, 0, R"({"uid":31,"level":1,"nickname":"a"},{"uid":32,"level":5},{"uid":31,"level":9,"nickname":"b"},{"uid":10001})"),
                             view->refreshGeneration());
    const auto all = ids(*view);
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()), (std::vector<std::string>{"31", "32"}));
}

TEST(AudienceView, AReplyFromBeforeARefreshIsDropped) {
    auto delegate = std::make_shared<RecordingAudienceDelegate>();
    auto view = page(room(R"({"id":"20001","type":0})", 100), delegate);
    const auto first = view->refreshGeneration();
    view->onlineUsersArrived(users(1, 20), first);
    ASSERT_EQ(view->pageNum(), 1u);
    // Page 1 was asked for; a refresh comes before its reply.
    view->vunRefreshTableHeaderDidTriggerRefresh(*view->refreshHeaderView());
    ASSERT_NE(view->refreshGeneration(), first);
    view->onlineUsersArrived(users(21, 20), first);
    EXPECT_EQ(view->pageNum(), 0u);
    EXPECT_EQ(ids(*view).size(), 21u);
    EXPECT_EQ(ids(*view)[1], "1");
    view->onlineUsersArrived(users(41, 20), view->refreshGeneration());
    EXPECT_EQ(view->pageNum(), 1u);
    EXPECT_EQ(ids(*view)[1], "41");
}

TEST(AudienceView, ALoadMoreWithEveryUserListedFinishesWithoutAsking) {
    auto delegate = std::make_shared<RecordingAudienceDelegate>();
    auto view = page(room(R"({"id":"20001","type":0})", 35), delegate);
    view->onlineUsersArrived(users(1, 20), view->refreshGeneration());
    view->onlineUsersArrived(users(21, 15), view->refreshGeneration());
    ASSERT_EQ(view->fansList()->count(), 36u);
    const auto page = view->pageNum();
    view->loadMoreTableFooterDidTriggerLoadMore(*view->loadMoreTableFooterView());
    EXPECT_TRUE(view->isLoadMoreing());
    EXPECT_EQ(view->loadMoreTableFooterView()->state(), LoadMoreTableFooterView::kFinished);
    EXPECT_EQ(view->pageNum(), page);
}

TEST(AudienceView, WithoutNetworkARefreshShowsTheToastAndEndsTheHeaderASecondLater) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto view = QVAudienceView::create({0, 0, 375, 500});
    window->addSubview(view);
    view->setNetworkStatus([] { return static_cast<std::int64_t>(NotReachable); });
    view->setLiveHouseObject(room(R"({"id":"20001","type":0})"));
    EXPECT_TRUE(view->typeGroups().empty());
    EXPECT_EQ(view->refreshHeaderView()->state(), VUNPullRefreshLoading);
    bool toast = false;
    std::function<void(const ui::View&)> find = [&](const ui::View& v) {
        if (auto label = dynamic_cast<const ui::Label*>(&v); label && label->text() == "网络连接失败,请稍候再试") toast = true;
        for (const auto& sub : v.subviews()) find(*sub);
    };
    find(*window);
    EXPECT_TRUE(toast);
    clock.advance(std::chrono::milliseconds(900));
    testing_support::runUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(view->refreshHeaderView()->state(), VUNPullRefreshLoading);
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_TRUE(testing_support::runUntil([&] { return view->refreshHeaderView()->state() == VUNPullRefreshNormal; },
                                          std::chrono::seconds(2)));
}

// ---- Against the stand-in and its chat server

class AudiencePagingTest : public guardian_testing::GuardianTest {};

std::int64_t userlistRequests(const testing_support::StandIn& standIn) {
    auto state = base::as<base::Dictionary>(guardian_testing::get(standIn, "__test/chat/state"));
    auto sent = state ? base::as<base::Array>(state->objectForKey("log")) : nullptr;
    std::int64_t count = 0;
    for (std::size_t i = 0; sent && i < sent->count(); ++i) {
        auto entry = base::as<base::Dictionary>(sent->objectAtIndex(i));
        auto event = entry ? base::as<base::String>(entry->objectForKey("event")) : nullptr;
        if (event && event->utf8() == "userlist") ++count;
    }
    return count;
}

TEST_F(AudiencePagingTest, PagesOfTheSeededAudienceComeInTwentiesUntilTheLastShortOne) {
    auto roomObject = enter("20001", "10231");
    ASSERT_TRUE(roomObject);
    const std::int64_t before = userlistRequests(*standIn_);
    auto delegate = std::make_shared<RecordingAudienceDelegate>();
    auto view = page(roomObject, delegate);
    ASSERT_TRUE(until([&] { return view->pageNum() == 1; }));
    EXPECT_EQ(view->fansList()->count(), 21u);  // the anchor and 20
    for (std::uint64_t next : {2u, 3u}) {
        view->loadMoreTableFooterDidTriggerLoadMore(*view->loadMoreTableFooterView());
        ASSERT_TRUE(until([&] { return view->pageNum() == next; })) << next;
    }
    EXPECT_EQ(view->fansList()->count(), 46u);
    EXPECT_EQ(view->loadMoreTableFooterView()->state(), LoadMoreTableFooterView::kFinished);
    EXPECT_EQ(view->loadMoreTableFooterView()->statusLabel()->text(), "已全部加载完毕");
    until([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(userlistRequests(*standIn_) - before, 3);
}

} // namespace

namespace {

TEST(AudienceView, HotValuesReachTheHotnessRowAndOnlineCountsOnlyOrdinaryRooms) {
    auto delegate = std::make_shared<RecordingAudienceDelegate>();
    auto view = page(room(R"({"id":"30001","type":3,"hotShow":true})"), delegate);
    view->rootTableView()->layoutIfNeeded();
    std::shared_ptr<QVAudienceHotCell> hot;
    for (const auto& cell : view->cellArr())
        if (auto found = std::dynamic_pointer_cast<QVAudienceHotCell>(cell)) hot = found;
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->hotLabel()->text(), "(7)");
    view->setCurHotValue(5);
    EXPECT_EQ(hot->hotLabel()->text(), "(12)");
    view->setCurHotValue(0);
    EXPECT_EQ(hot->hotLabel()->text(), "(0)");
    EXPECT_EQ(view->liveHouseObject()->hotValue, 0);
    view->setCurOnlineNum(99);  // a live house has no title row to tell
    EXPECT_EQ(view->liveHouseObject()->onlineNum, 45);
}

} // namespace
