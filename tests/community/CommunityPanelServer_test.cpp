// The community panel against the stand-in's chat server on the virtual
// clock: 观众甲, a follower, in the phone broadcast 20004 over the real
// connection. The first load and its replies, a task the server makes
// claimable and its claim, a stalled request that times out and is sent
// again on the next tab tap, a refused notice edit, and a team task that
// counts down.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

// The load requests, each named by its state key.
const std::vector<std::string> kLoadKeys = {
    "sendEventInitNoticeRequest", "sendGroupColorInitRequest", "_sendEventCommunityHotCircleRequest",
    "_sendEventCommunityLevelRequest", "sendEventGoldRequest", "sendEventActiveRequest", "sendEventActiveStage",
    "sendEventPersonalTaskRequest", "sendTaskRedBadgeCountRequest", "sendEventPondaWealthRequest",
    "sendEventMyPacketWealthRequest"};

class CommunityPanelServer : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        settings_ = SocketIOCenter::getInstance().settings();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        post("__test/chat/stall", R"({"stalled":false})");
        session_->signInAs("10231");
        post("__test/community/follow", R"({"uid":10231,"anchorId":10004})");
        room_ = room_actions_testing::enterRoom("20004", 8);
        ASSERT_TRUE(room_);
        panel_ = QVCommunityView::create(window_->bounds());
        window_->addSubview(panel_);
        panel_->updateRedBadgeAction = [this](std::int64_t count) { badges_.push_back(count); };
        panel_->setUserRole(room_->userObject ? room_->userObject->roles : 0);
        panel_->loadData();
        ASSERT_TRUE(until([&] { return allAnswered() && source().personalTaskArray; }));
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        post("__test/chat/stall", R"({"stalled":false})");
        if (panel_) {
            panel_->stopTimer();
            panel_->stopTeamTaskTimer();
            panel_->removeFromSuperview();
        }
        room_actions_testing::leaveRoom();
        SocketIOCenter::getInstance().setSettings(settings_);
        window_->setHidden(true);
        StandInRoomTest::TearDown();
    }
    void post(const std::string& path, const std::string& json) { links_testing::linksPostJson(standIn_->baseUrl(), path, json); }
    void emitBody(const std::string& event, const std::string& body) {
        post("__test/chat/emit",
             R"({"roomId":"20004","event":")" + event + R"(","data":{"roomid":20004,"body":)" + body + "}}");
    }
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            clock_.advance(16ms);
            runUntil(done, 16ms);
        }
        return done();
    }
    bool allAnswered() const {
        for (const auto& key : kLoadKeys)
            if (panel_->requestState(key) != 0) return false;
        return true;
    }
    QVCommunityDataSource& source() const { return *panel_->dataSource(); }
    // The events 观众甲 sent that the chat server took, by name.
    std::int64_t sent(const std::string& event) const {
        auto state = base::as<base::Dictionary>(session_->hook("__test/chat/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("log") : nullptr;
        std::int64_t count = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto from = entry ? stringForKey(entry, "from") : nullptr;
            auto name = entry ? stringForKey(entry, "event") : nullptr;
            count += from && from->utf8() == "10231" && name && name->utf8() == event ? 1 : 0;
        }
        return count;
    }
    std::shared_ptr<base::Dictionary> community() const {
        return base::as<base::Dictionary>(session_->hook("__test/community/state?rid=20004&uid=10231"));
    }
    std::shared_ptr<QVCommunityTaskObject> personal(const std::string& id) const {
        for (const auto& task : *source().personalTaskArray)
            if (task->taskIdText() == id) return task;
        return nullptr;
    }

    base::ScopedVirtualClock clock_;
    SocketIOCenter::Settings settings_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RoomObject> room_;
    std::shared_ptr<QVCommunityView> panel_;
    std::vector<std::int64_t> badges_;
};

// The first load reaches the server once per request and its replies fill
// the rows; the server's clock makes the watch task claimable through a push,
// which raises the badge, and the claim it pays once.
TEST_F(CommunityPanelServer, TheFirstLoadAndAClaimThroughTheServer) {
    for (const char* event : {"CommunityNoticeGet", "GroupColorInit", "HotCircleInit", "CommunityLevelGet", "GoldExpUser",
                              "ActiveLevelGet", "ActiveStageGet", "TaskRedPointCount", "DailyTaskInit"})
        EXPECT_EQ(sent(event), 1) << event;
    auto notice = source().getCommunityNoticeObject();
    ASSERT_TRUE(notice && notice->content);
    EXPECT_EQ(notice->content->utf8(), "欢迎来到我们的小社团,做任务,送礼物,填满小金库,抢红包!");
    EXPECT_TRUE(panel_->isFollow);
    EXPECT_EQ(source().personalTaskArray->size(), 5u);
    auto watch = personal("10231101");
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->progressStatus(), 0u);

    post("__test/community/clock", R"({"advanceMs":600000})");
    ASSERT_TRUE(until([&] { return watch->progressStatus() == 1; }));
    ASSERT_FALSE(badges_.empty());
    EXPECT_EQ(badges_.back(), 1);
    EXPECT_EQ(source().allBadgeCount(), 1);

    // Claimed as the row does, over the connection: paid once, "re" 0 pushed back.
    std::optional<std::int64_t> status;
    SocketIOCenter::getInstance().sendEventRequest(
        "DailyTaskReceive", base::Dictionary::make({{"tid", base::String::make("10231101")}}),
        [&](const std::shared_ptr<QVSocketIOResponse>& response) { status = response ? response->status : -1; });
    ASSERT_TRUE(until([&] { return status.has_value() && watch->progressStatus() == 2; }));
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(watch->rightDesc(), "已领取");
    EXPECT_EQ(badges_.back(), 0);
    auto state = community();
    EXPECT_EQ(longLongForKey(ModelValueDictionary(state), "exp", -1), 3);
}

// A stalled server: a request times out (-9999) and leaves its rows as they
// were; the next tab tap sends that request again, and only that one.
TEST_F(CommunityPanelServer, AStalledRequestKeepsItsRowsAndTheNextTapRetriesOnlyIt) {
    auto settings = settings_;
    settings.requestTimeout = 2s;
    SocketIOCenter::getInstance().setSettings(settings);
    auto active = source().getCommunityRankCircleObject(1);
    ASSERT_TRUE(active);
    ASSERT_TRUE(active->isFans);
    const auto asked = sent("ActiveLevelGet");
    const auto notices = sent("CommunityNoticeGet");

    post("__test/chat/stall", R"({"stalled":true})");
    panel_->sendEventActiveRequest();
    ASSERT_TRUE(until([&] { return panel_->requestState("sendEventActiveRequest") == 2; }));
    EXPECT_EQ(source().getCommunityRankCircleObject(1), active);
    EXPECT_TRUE(active->isFans);
    EXPECT_EQ(panel_->requestState("sendEventInitNoticeRequest"), 0);

    post("__test/chat/stall", R"({"stalled":false})");
    panel_->didTapTab();
    ASSERT_TRUE(until([&] { return panel_->requestState("sendEventActiveRequest") == 0; }));
    EXPECT_EQ(sent("ActiveLevelGet"), asked + 2);
    EXPECT_EQ(sent("CommunityNoticeGet"), notices);
    EXPECT_TRUE(active->isFans);
}

// A viewer's notice edit is refused by the server with its message; the row keeps its text.
TEST_F(CommunityPanelServer, AViewersNoticeEditIsRefused) {
    const std::string text = source().getCommunityNoticeObject()->content->utf8();
    std::optional<bool> ok;
    std::string message;
    panel_->sendEventEditNotice(
        [&](bool success, const std::optional<base::Error>& error) {
            ok = success;
            if (error) message = titleForError(*error);
        },
        "新的公告");
    ASSERT_TRUE(until([&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok);
    EXPECT_EQ(message, "没有修改公告的权限");
    until([] { return false; }, 1s);
    EXPECT_EQ(source().getCommunityNoticeObject()->content->utf8(), text);
}

// The team list, asked for by itself, counts down a task the server opens.
TEST_F(CommunityPanelServer, ATeamTaskTheServerOpensCountsDown) {
    panel_->sendEventTeamTaskRequest();
    ASSERT_TRUE(until([&] { return source().getCommunityTaskObject("901") != nullptr; }));
    emitBody("community_collective_task_state_update", R"({"id":901,"s":1,"t":600,"g":300})");
    auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(source().getCommunityTaskObject("901"));
    ASSERT_TRUE(task);
    ASSERT_TRUE(until([&] { return task->teamTaskStatus == 1u && panel_->teamTaskTimerRunning(); }));
    const auto rest = task->restTime;
    EXPECT_TRUE(until([&] { return task->restTime <= rest - 3; }));
    EXPECT_EQ(task->teamTaskStatus, 1u);
}

} // namespace
