// The community panel's loading: which requests a first load sends by role
// and sign-in, what a reply, a refusal and a time-out leave, the retry pass,
// the task list switch and the red badge. Requests go to a recording peer
// that answers at once, on the main queue as the connection does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/FansGroup/Community/QVCommunityPopoverContents.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/AppUser.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/ui/Label.h"
#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/Community/QVCommunitySimpleCells.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySectionObject.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/FansGroup/Community/QVCommunityViewController.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Room/RedPacket/RedPackRequestCall.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Window.h"
#include "app/FansGroup/Community/QVCommunityGroupColorObject.h"
#include "app/FansGroup/Community/QVCommunityLevelObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include <functional>
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;

class CommunityView : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        qvcore_testing::CoreTestEnvironment::SetUp();
        auto record = [this](std::string_view event, const std::shared_ptr<base::Dictionary>& params,
                             std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> completion) {
            std::string name(event);
            if (params) {
                if (auto t = params->objectForKeyAs<base::String>("t")) name += "/" + t->utf8();
            }
            sent.push_back(name);
            auto response = std::make_shared<QVSocketIOResponse>();
            auto reply = replies.find(std::string(event));
            if (reply == replies.end()) {
                response->status = 0;
                response->data = base::Dictionary::make({{"body", base::Dictionary::make()}});
            } else {
                response->status = reply->second.first;
                auto parsed = base::Json::parse(reply->second.second);
                response->data = std::dynamic_pointer_cast<base::Dictionary>(parsed ? *parsed : nullptr);
                if (response->data) {
                    if (auto reply = response->data->objectForKeyAs<base::Dictionary>("body"))
                        response->message = reply->objectForKeyAs<base::String>("m");
                }
            }
            completion(response);
        };
        QVCommunityView::setSenderForTesting(record);
        red_pack_request::setSenderForTesting(record);
    }
    void TearDown() override {
        QVCommunityView::setSenderForTesting(nullptr);
        red_pack_request::setSenderForTesting(nullptr);
        qvcore_testing::CoreTestEnvironment::TearDown();
    }
    void signIn(bool signedIn) {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = signedIn;
        QVProfile::setCurrentProfile(profile);
    }
    void settle() {
        testing_support::runFor(50ms);
        testing_support::runMainQueueDry();
    }
    std::size_t count(const std::string& name) const { return std::count(sent.begin(), sent.end(), name); }

    std::vector<std::string> sent;
    std::map<std::string, std::pair<std::int64_t, std::string>> replies;  // event -> status, data
};

TEST_F(CommunityView, FirstLoadSendsByRoleAndSignIn) {
    struct Case {
        const char* name;
        std::uint64_t role;
        bool signedIn;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"viewer", 0, true,
         {"CommunityNoticeGet", "GroupColorInit", "HotCircleInit", "CommunityLevelGet", "GoldExpUser", "ActiveLevelGet",
          "ActiveStageGet", "TaskRedPointCount", "DailyTaskInit/0", "PondData", "MyRedpack"},
         {"DailyTaskInit/1"}},
        {"signed out", 0, false, {"PondData", "DailyTaskInit/0"}, {"MyRedpack", "DailyTaskInit/1"}},
        {"anchor", 4, true, {"DailyTaskInit/1"}, {"DailyTaskInit/0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        signIn(c.signedIn);
        auto view = QVCommunityView::create({0, 0, 375, 603});
        view->setUserRole(c.role);
        view->loadData();
        settle();
        for (const auto& name : c.present) EXPECT_EQ(count(name), 1u) << name;
        for (const auto& name : c.absent) EXPECT_EQ(count(name), 0u) << name;
        view->didTapTab();
        settle();
        for (const auto& name : c.absent) EXPECT_EQ(count(name), 0u) << name;
        EXPECT_EQ(count("CommunityNoticeGet"), 1u);  // answered: not sent again
    }
}

TEST_F(CommunityView, RefusalsAndTimeOutsKeepTheRowsAndAreRetried) {
    signIn(true);
    replies["CommunityNoticeGet"] = {-9999, R"({})"};
    replies["TaskRedPointCount"] = {0, R"({"body": {"c": -3}})"};
    auto view = QVCommunityView::create({0, 0, 375, 603});
    std::vector<std::int64_t> badges;
    view->updateRedBadgeAction = [&](std::int64_t value) { badges.push_back(value); };
    view->loadData();
    settle();
    EXPECT_EQ(view->requestState("sendEventInitNoticeRequest"), 2);
    EXPECT_EQ(view->dataSource()->getCommunityNoticeObject()->content->utf8(),
              "欢迎来到我们的小社团,做任务,送礼物,填满小金库,抢红包!");
    EXPECT_EQ(view->dataSource()->allBadgeCount(), 0);
    ASSERT_FALSE(badges.empty());
    EXPECT_EQ(badges.front(), 0);

    replies["CommunityNoticeGet"] = {0, R"({"body": {"m": "今晚八点", "rs": {"ise": 1}}})"};
    view->didTapTab();
    settle();
    EXPECT_EQ(count("CommunityNoticeGet"), 2u);
    EXPECT_EQ(view->requestState("sendEventInitNoticeRequest"), 0);
    EXPECT_EQ(view->dataSource()->getCommunityNoticeObject()->content->utf8(), "今晚八点");
    view->didTapTab();
    settle();
    EXPECT_EQ(count("CommunityNoticeGet"), 2u);
}

TEST_F(CommunityView, TeamListIsAskedForOnItsFirstOpening) {
    signIn(true);
    auto view = QVCommunityView::create({0, 0, 375, 603});
    view->loadData();
    settle();
    EXPECT_EQ(count("DailyTaskInit/1"), 0u);
    auto cell = std::make_shared<QVCommunityCell>();
    view->cellDidClickTeamTask(*cell);
    settle();
    EXPECT_EQ(count("DailyTaskInit/1"), 1u);
    const auto& items = view->dataSource()->getCommunitySectionObject(3)->items();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(items[2]));  // the placeholder
    view->cellDidClickPersonalTask(*cell);
    EXPECT_EQ(view->dataSource()->getCommunitySectionObject(3)->items().size(), 10u);
}

TEST_F(CommunityView, BadgeSumsWhatWaitsAndTellsTheHost) {
    signIn(true);
    auto view = QVCommunityView::create({0, 0, 375, 603});
    view->loadData();
    settle();
    std::vector<std::int64_t> told;
    view->updateRedBadgeAction = [&](std::int64_t value) { told.push_back(value); };
    auto ready = [](const char* id, std::int64_t re) {
        auto task = QVCommunityTaskObject::initOnceWithDic(*base::Json::parse(std::string(R"({"ty": 1, "id": )") + id + "}"));
        task->receiveCount = re;
        return task;
    };
    auto team = std::make_shared<QVCommunityTeamTaskObject>();
    team->taskType = 1;
    team->receiveCount = 2;
    view->dataSource()->teamTaskArray = {team};
    view->dataSource()->personalTaskArray.emplace({ready("1", 1), ready("2", -1), ready("3", 3)});
    view->updateBadge();
    EXPECT_EQ(view->dataSource()->allBadgeCount(), 6);
    EXPECT_EQ(told, std::vector<std::int64_t>{6});
    auto selector = view->dataSource()->getCommunityTaskSelectorObject();
    EXPECT_EQ(selector->personalTaskBadgeCount(), 4);
    EXPECT_EQ(selector->teamTaskBadgeCount(), 2);

    (*view->dataSource()->personalTaskArray)[0]->receiveCount = 0;  // collected: falls, stays above 0
    view->updateBadge();
    EXPECT_EQ(view->dataSource()->allBadgeCount(), 5);
    EXPECT_EQ(told.size(), 1u);
    for (auto& task : *view->dataSource()->personalTaskArray) task->receiveCount = 0;
    team->receiveCount = 0;
    view->updateBadge();
    EXPECT_EQ(told.back(), 0);
}

} // namespace

namespace {

base::ObjectPtr body(std::string_view text) { return *base::Json::parse(text); }

class CommunityPushes : public CommunityView {
protected:
    std::shared_ptr<QVCommunityView> loaded(std::uint64_t role = 0) {
        signIn(true);
        auto view = QVCommunityView::create({0, 0, 375, 603});
        view->setUserRole(role);
        view->loadData();
        settle();
        return view;
    }
    void push(QVCommunityView& view, const std::string& type, std::string_view text) {
        view.handleCommunityMessage(type, std::dynamic_pointer_cast<base::Dictionary>(body(text)));
    }
};

TEST_F(CommunityPushes, TaskListsByRoleAndFollowing) {
    auto view = loaded();
    push(*view, "daily_task_init", R"({"t": 0, "isf": 0, "toend": 5, "data": [
        {"pid": 1, "id": 11, "ty": 1, "n": "a", "tc": 3, "re": 1}, {"pid": 2, "id": 12, "ty": 2, "n": "b", "max": 1}]})");
    ASSERT_TRUE(view->dataSource()->personalTaskArray);
    for (const auto& task : *view->dataSource()->personalTaskArray) EXPECT_EQ(task->receiveCount, -1);
    EXPECT_EQ(view->dataSource()->getCommunityTitleObject(3)->title->utf8(), "每日任务(关注可开启任务)");
    EXPECT_TRUE(view->resetTimerRunning());

    auto anchor = loaded(4);
    push(*anchor, "daily_task_init", R"({"t": 0, "isf": 1, "data": [{"id": 11, "ty": 1, "n": "a"}]})");
    EXPECT_FALSE(anchor->dataSource()->personalTaskArray);  // ignored
    push(*anchor, "daily_task_init", R"({"t": 1, "isf": 1, "data": [
        {"id": 21, "ty": 3, "n": "热情"}, {"id": 22, "ty": 5, "n": "悬赏"}]})");
    const auto& team = anchor->dataSource()->teamTaskArray;
    ASSERT_EQ(team.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCommunityHotCircleSendObject>(team[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCommutnityAnchorTaskTitleObject>(team[2]));
    EXPECT_EQ(anchor->dataSource()->getCommunityTitleObject(3)->title->utf8(), "多人任务");
}

TEST_F(CommunityPushes, UnknownTaskAsksForTheBadgeAndCountdownEnds) {
    auto view = loaded();
    const auto before = count("TaskRedPointCount");
    push(*view, "daily_task_update", R"({"id": 999, "ty": 1, "re": 1})");
    settle();
    EXPECT_EQ(count("TaskRedPointCount"), before + 1);

    push(*view, "community_collective_task_add", R"({"id": 31, "data": [{"id": 31, "ty": 1, "n": "冲榜", "s": 0}]})");
    push(*view, "community_collective_task_state_update", R"({"id": 31, "s": 1, "t": 2, "g": 10})");
    auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(view->dataSource()->getCommunityTaskObject("31"));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->teamTaskStatus, 1u);
    EXPECT_TRUE(view->teamTaskTimerRunning());
    view->teamTaskTimerAction();
    EXPECT_EQ(task->restTime, 1);
    view->teamTaskTimerAction();
    EXPECT_EQ(task->restTime, 0);
    EXPECT_EQ(task->teamTaskStatus, 0u);
    EXPECT_FALSE(view->teamTaskTimerRunning());

    view->stopTimer();
    EXPECT_FALSE(view->resetTimerRunning());
}

TEST_F(CommunityPushes, DailyResetSetsEveryTaskBack) {
    auto view = loaded();
    push(*view, "daily_task_init", R"({"t": 0, "isf": 1, "toend": 5, "data": [{"id": 11, "ty": 2, "n": "a", "cur": 1, "max": 1, "re": 1}]})");
    auto hot = view->dataSource()->getCommunityHotCricleObject();
    hot->isGot = true;
    hot->todayResidueNumber = 3;
    view->cleanTask();
    auto task = (*view->dataSource()->personalTaskArray)[0];
    EXPECT_EQ(task->receiveCount, -1);
    EXPECT_EQ(task->current, 0);
    EXPECT_FALSE(hot->isGot);
    EXPECT_EQ(hot->todayResidueNumber, 100u);
    EXPECT_TRUE(view->resetTimerRunning());  // again in a day
}

} // namespace

namespace {

class CommunityTaps : public CommunityView {};

TEST_F(CommunityTaps, BuyingUnder500CoinsOpensRechargeWithoutSending) {
    signIn(true);
    auto view = QVCommunityView::create({0, 0, 375, 603});
    view->loadData();
    settle();
    view->isFollow = true;
    auto hot = view->dataSource()->getCommunityHotCricleObject();
    auto send = std::make_shared<QVCommunityHotCircleSendObject>();
    send->hotCircleObject = hot;
    auto cell = std::make_shared<QVCommunityHotCircleSendCell>();
    cell->setObject(send);
    QVApp::sharedApp().currentUser()->setCoins(499);
    view->cellDidClickNonfreeHotCircle(*cell);
    settle();
    EXPECT_EQ(count("BuyEnthusiasm"), 0u);
    ASSERT_TRUE(view->lastPopover());
    auto recharge = std::dynamic_pointer_cast<QVCommunityLinkHotCirclePopContentView>(view->lastPopover()->contentView());
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->label()->text(), "余额不足");
    int recharges = 0;
    view->goRechargeAction = [&] { ++recharges; };
    recharge->btnAction();
    EXPECT_EQ(recharges, 1);

    QVApp::sharedApp().currentUser()->setCoins(500);
    view->cellDidClickNonfreeHotCircle(*cell);
    settle();
    EXPECT_EQ(count("BuyEnthusiasm"), 1u);
    EXPECT_EQ(QVApp::sharedApp().currentUser()->coins(), 0);

    hot->todayResidueNumber = 0;
    QVApp::sharedApp().currentUser()->setCoins(5000);
    view->cellDidClickNonfreeHotCircle(*cell);
    settle();
    EXPECT_EQ(count("BuyEnthusiasm"), 1u);
    auto full = std::dynamic_pointer_cast<QVCommunityHotCirclePopoverContentView>(view->lastPopover()->contentView());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->label()->text(), "今日已送出\n100个热情环\n不能再送啦");

    hot->myNumber = 0;
    view->cellDidClickFreeHotCircle(*cell);
    settle();
    EXPECT_EQ(count("HotCircleSend"), 0u);
}

TEST_F(CommunityTaps, GrabbedPacketsCountOnlyForTheViewer) {
    signIn(true);
    auto view = QVCommunityView::create({0, 0, 375, 603});
    view->loadData();
    settle();
    auto wealth = view->dataSource()->getCommunityWealthObject();
    const auto before = wealth->paperCount;
    view->setUserGrabedRedpack(std::dynamic_pointer_cast<base::Dictionary>(body(R"({"u": 10232, "c": 40})")));
    settle();
    EXPECT_EQ(wealth->paperCount, before);
    view->setUserGrabedRedpack(std::dynamic_pointer_cast<base::Dictionary>(body(R"({"u": "10231", "c": 40})")));
    settle();
    EXPECT_EQ(wealth->paperCount, before + 1);
    EXPECT_EQ(wealth->paperCoin, 40);
    view->setSendPaperEnabled(false);
    settle();
    EXPECT_TRUE(wealth->isSendingPaper);

    replies["CommunityNoticeUpdate"] = {3, R"({"body": {"cd": 3, "m": "没有修改公告的权限"}})"};
    std::optional<base::Error> failure;
    view->sendEventEditNotice([&](bool, const std::optional<base::Error>& error) { failure = error; }, "新公告");
    settle();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 0);
    EXPECT_EQ(titleForError(*failure), "没有修改公告的权限");
}

} // namespace

namespace {

class CommunityPage : public CommunityView {};

TEST_F(CommunityPage, PageHoldsThePanelUnderTheBar) {
    signIn(true);
    auto page = QVCommunityViewController::initWithUserRole(0);
    page->loadViewIfNeeded();
    settle();
    EXPECT_EQ(page->title(), "社团");
    ASSERT_TRUE(page->communityView());
    EXPECT_EQ(page->communityView()->frame().minY(), 64);
    EXPECT_EQ(page->communityView()->userRole(), 0u);
    // Opened without a red-packet state: the pond cannot send.
    EXPECT_TRUE(page->communityView()->dataSource()->getCommunityWealthObject()->isSendingPaper);
    EXPECT_GT(count("CommunityNoticeGet"), 0u);
}

} // namespace

namespace {

// Each of the 14 community push types, posted as the socket's community
// processor posts them, changes what its handler changes; a message without a
// body changes nothing.
TEST_F(CommunityPushes, EveryPushTypeThroughTheNotification) {
    auto view = loaded();
    auto& source = *view->dataSource();
    auto active = source.getCommunityRankCircleObject(1);
    ASSERT_TRUE(active);
    active->initActiveStageArray(body(R"({"roomid": "20004", "body": {"rs": {"sgs": [
        {"sg": 1, "sgn": "路人"}, {"sg": 2, "sgn": "铁粉"}]}}})"));
    active->nextStage = 2;
    auto deliver = [&](const std::string& type, std::string_view text) {
        auto info = base::Dictionary::make(
            {{"type", base::String::make(type)}, {"data", base::Dictionary::make({{"body", body(text)}})}});
        base::NotificationCenter::defaultCenter().post(
            base::Notification{std::string(kSocketIONewCommunityMessageNotification), nullptr, info});
        settle();
    };
    auto team = [&](const char* id) {
        return std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(source.getCommunityTaskObject(id));
    };
    struct Case {
        const char* type;
        const char* body;
        std::function<bool()> applied;
    } cases[] = {
        {"community_notice_update", R"({"nt": "新公告"})",
         [&] { return source.getCommunityNoticeObject()->content->utf8() == "新公告"; }},
        {"daily_task_init", R"({"t": 0, "isf": 1, "data": [{"pid": 2, "id": 11, "ty": 2, "n": "b", "max": 2}]})",
         [&] { return source.getCommunityTaskObject("11") && view->isFollow; }},
        {"daily_task_update", R"({"id": 11, "ty": 2, "re": 1, "cur": 2})",
         [&] { return source.getCommunityTaskObject("11")->receiveCount == 1; }},
        {"gold_exp_update", R"({"ul": 2, "ue": 1500, "se": 1000, "ee": 5000})",
         [&] { return source.getCommunityRankCircleObject(0)->level == 2; }},
        {"active_level_update", R"({"ul": 3, "us": 2, "ns": 2, "isF": 1})", [&] { return active->level == 3; }},
        {"active_stage_update", R"({"sg": 2, "sgn": "挚爱"})", [&] { return active->nextStageName() == "挚爱"; }},
        {"pond_remain_change", R"({"rc": 777})", [&] { return source.getCommunityWealthObject()->wealth == 777; }},
        {"community_collective_task_add", R"({"id": 31, "data": [{"id": 31, "ty": 1, "n": "冲榜"}]})",
         [&] { return team("31") != nullptr; }},
        {"community_collective_task_state_update", R"({"id": 31, "s": 1, "t": 60, "g": 10})",
         [&] { return team("31")->teamTaskStatus == 1u && team("31")->restTime == 60 && view->teamTaskTimerRunning(); }},
        {"community_collective_task_update", R"({"id": 31, "c": 5})", [&] { return team("31")->childProcess == 5; }},
        {"community_collective_task_del", R"({"id": 31})", [&] { return team("31") == nullptr; }},
        {"community_exp_update", R"({"exp": 1300})",
         [&] { return source.getCommunityLevelObject()->currentExperience == 1300; }},
        {"hot_circle_update", R"({"t": 7})", [&] { return source.getCommunityHotCricleObject()->myNumber == 7u; }},
        {"group_color_change", R"({"cur": 2})", [&] { return view->groupColorObj() && view->groupColorObj()->currentId == 2; }},
    };
    ASSERT_EQ(std::size(cases), 14u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_FALSE(c.applied());
        deliver(c.type, c.body);
        EXPECT_TRUE(c.applied());
    }
    // Without a body nothing happens.
    base::NotificationCenter::defaultCenter().post(base::Notification{
        std::string(kSocketIONewCommunityMessageNotification), nullptr,
        base::Dictionary::make({{"type", base::String::make("pond_remain_change")},
                                {"data", base::Dictionary::make({{"rc", base::Number::make(1)}})}})});
    settle();
    EXPECT_EQ(source.getCommunityWealthObject()->wealth, 777);
    view->stopTimer();
    view->stopTeamTaskTimer();
}

// A push naming another room changes nothing on this room's panel; one
// naming the panel's room, as text or number, changes what its handler changes.
TEST_F(CommunityPushes, PushesForAnotherRoomChangeNothing) {
    auto view = loaded();
    view->setRoomId("20004");
    auto& source = *view->dataSource();
    auto deliver = [&](const std::string& type, const std::string& roomid, const std::string& text) {
        auto info = base::Dictionary::make({{"type", base::String::make(type)},
                                            {"data", body(R"({"roomid":)" + roomid + R"(,"body":)" + text + "}")}});
        base::NotificationCenter::defaultCenter().post(
            base::Notification{std::string(kSocketIONewCommunityMessageNotification), nullptr, info});
        settle();
    };
    struct Case {
        const char* type;
        const char* body;
        std::function<bool()> applied;
    } cases[] = {
        {"community_notice_update", R"({"nt": "别的房间的公告"})",
         [&] { return source.getCommunityNoticeObject()->content->utf8() == "别的房间的公告"; }},
        {"hot_circle_update", R"({"t": 7})", [&] { return source.getCommunityHotCricleObject()->myNumber == 7u; }},
        {"pond_remain_change", R"({"rc": 777})", [&] { return source.getCommunityWealthObject()->wealth == 777; }},
        {"community_exp_update", R"({"exp": 1300})",
         [&] { return source.getCommunityLevelObject()->currentExperience == 1300; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_FALSE(c.applied());
        deliver(c.type, "20001", c.body);
        deliver(c.type, "\"20001\"", c.body);
        EXPECT_FALSE(c.applied());
        deliver(c.type, "20004", c.body);
        EXPECT_TRUE(c.applied());
    }
    view->stopTimer();
    view->stopTeamTaskTimer();
}

// A single-row push refreshes the visible cells of its class only: the
// other rows keep what they show until their own refresh.
TEST_F(CommunityPushes, ASingleRowPushLeavesTheOtherRowsAlone) {
    auto view = loaded();
    auto window = ui::Window::create({0, 0, 375, 667});
    window->addSubview(view);
    window->layoutTree();
    auto notice = view->dataSource()->getCommunityNoticeObject();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(room_actions_testing::showsText(view, notice->content->utf8()));
    auto hot = view->dataSource()->getCommunityHotCricleObject();
    ASSERT_TRUE(hot);
    hot->isFollowing = true;
    hot->isMeetTheConditions = true;
    // Changed under the table's feet: only a reload of its row shows it.
    notice->content = base::String::make("不该出现");
    push(*view, "hot_circle_update", R"({"t": 4, "c": 2, "a": 1, "l": 1})");
    window->layoutTree();
    EXPECT_TRUE(room_actions_testing::showsText(view, "热情环4个"));
    EXPECT_FALSE(room_actions_testing::showsText(view, "不该出现"));
    push(*view, "community_notice_update", R"({"nt": "新公告"})");
    window->layoutTree();
    EXPECT_TRUE(room_actions_testing::showsText(view, "新公告"));
    view->stopTimer();
}

} // namespace

namespace {

// The daily reset runs at "toend" and then every 86,400 s, on the clock.
TEST_F(CommunityPushes, TheDailyResetComesAtTheDaysEndAndEveryDayAfter) {
    base::ScopedVirtualClock clock;
    auto view = loaded();
    push(*view, "daily_task_init", R"({"t": 0, "isf": 1, "toend": 5, "data": [{"id": 11, "ty": 2, "n": "a", "max": 1, "re": 1}]})");
    auto task = (*view->dataSource()->personalTaskArray)[0];
    auto runFor = [&](std::chrono::seconds time) {
        for (auto left = std::chrono::duration_cast<std::chrono::milliseconds>(time); left > 0ms; left -= 500ms) {
            clock.advance(500ms);
            settle();
        }
    };
    runFor(4s);
    EXPECT_EQ(task->receiveCount, 1);
    runFor(2s);
    EXPECT_EQ(task->receiveCount, -1);
    task->receiveCount = 1;
    clock.advance(std::chrono::hours(24) - std::chrono::seconds(2));
    settle();
    EXPECT_EQ(task->receiveCount, 1);
    runFor(3s);
    EXPECT_EQ(task->receiveCount, -1);
    EXPECT_TRUE(view->resetTimerRunning());
    view->stopTimer();
}

} // namespace
