// The administration menus on an offscreen window, on the virtual clock, by
// injected taps: the offered entries, duration sheets, confirmations, the
// site-wide notice, the mask's double tap and the card form's block.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseMenuRequests.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/room/RoomActionsTesting.h"

namespace {

using namespace std::chrono_literals;

// Answers the status when the test says so and records what is sent.
class AdminMenuFakeRequests : public LiveHouseMenuRequests {
public:
    Cancel getUserStatus(std::string_view, std::string_view, StatusBlock completion, Failed failed) override {
        statusCompletion = std::move(completion);
        statusFailed = std::move(failed);
        ++statusRequests;
        return [this] { ++cancels, statusCompletion = nullptr, statusFailed = nullptr; };
    }
    void send(LiveHouseAdminAction action, std::string_view userId, std::string_view roomId, std::int64_t seconds,
              Done completion, Failed) override {
        sent.push_back({action, std::string(userId), std::string(roomId), seconds});
        if (completion) completion();
    }
    void answer(std::shared_ptr<RoomUserStatusObject> status) {
        auto completion = std::move(statusCompletion);
        statusCompletion = nullptr;
        ASSERT_TRUE(completion);
        completion(status);
    }

    struct Sent {
        LiveHouseAdminAction action;
        std::string userId;
        std::string roomId;
        std::int64_t seconds;
    };
    StatusBlock statusCompletion;
    Failed statusFailed;
    int statusRequests = 0;
    int cancels = 0;
    std::vector<Sent> sent;
};

std::shared_ptr<RoomUserStatusObject> adminMenuStatus(bool ban, bool kick, bool admin, bool lv2, bool global) {
    auto status = std::make_shared<RoomUserStatusObject>();
    status->isBan = ban;
    status->isKickout = kick;
    status->isAdmin = admin;
    status->isLv2Admin = lv2;
    status->isKickoutGlobal = global;
    return status;
}

class AdminMenuTest : public ::testing::Test {
protected:
    AdminMenuTest() {
        ui::AlertCenter::shared().reset();
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        manager = std::make_shared<LiveHouseUserManager>();
        requests = std::make_shared<AdminMenuFakeRequests>();
        manager->setRequests(requests);
    }
    ~AdminMenuTest() override {
        manager->cancelCurrentManagement();
        ui::AlertCenter::shared().reset();
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) { room_actions_testing::runFrames(clock, time); }
    std::vector<std::string> buttonTitles() const { return room_actions_testing::alertButtonTitles(); }
    bool windowShows(const std::string& text) const { return room_actions_testing::showsText(window, text); }
    void tapButton(const std::string& text) { room_actions_testing::tapAlertButton(clock, text); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LiveHouseUserManager> manager;
    std::shared_ptr<AdminMenuFakeRequests> requests;
};

TEST(AdminMenuEntries, RightsAndStatusDecideTheEntries) {
    using V = std::vector<std::string>;
    struct Case {
        std::uint64_t rights;
        std::shared_ptr<RoomUserStatusObject> status;
        V titles;
    };
    const Case cases[] = {
        {15, adminMenuStatus(true, false, true, true, false), V{"设为Lv1管理员", "解除管理员", "取消禁言", "踢出", "全站踢出"}},
        {4, adminMenuStatus(false, false, true, false, false), V{"解除管理员", "设为Lv2管理员"}},
        {4, nullptr, V{"设为Lv1管理员", "设为Lv2管理员"}},
        {2, adminMenuStatus(false, false, false, false, false), V{"踢出"}},
        {3, adminMenuStatus(false, true, false, false, false), V{"禁言", "取消踢出"}},
        {0, adminMenuStatus(true, true, true, true, false), V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(LiveHouseUserManager::menuTitles(c.status.get(), c.rights), c.titles) << c.rights;

    struct CardCase {
        std::uint64_t rights;
        bool mobile, hasFollow, isFollow;
        std::shared_ptr<RoomUserStatusObject> status;
        V titles;
    };
    const CardCase cards[] = {
        {0, false, true, false, nullptr, V{"关注TA", "举报"}},
        {0, false, true, true, nullptr, V{"取消关注", "举报"}},
        {4, true, false, false, nullptr, V{"举报"}},
        {3, false, false, false, adminMenuStatus(true, false, false, false, false), V{"取消禁言", "踢出", "举报"}},
    };
    for (const auto& c : cards) {
        EXPECT_EQ(LiveHouseUserManager::cardTitles(c.status.get(), c.rights, c.mobile, c.hasFollow, c.isFollow), c.titles)
            << c.rights;
    }
    struct DurationCase {
        const char* title;
        std::int64_t seconds;
    };
    const DurationCase durations[] = {{"禁言10分钟", 600}, {"禁言30分钟", 1800}, {"踢出1小时", 3600},
                                      {"禁言1天", 86400}, {"踢出1月", 2592000}, {"踢出1年", 31536000},
                                      {"踢出一会儿", 600}};
    for (const auto& d : durations) EXPECT_EQ(LiveHouseUserManager::secondsForTitle(d.title), d.seconds) << d.title;
}

TEST_F(AdminMenuTest, FullRightsOnASilencedLevel2AdminThenAMonthsKick) {
    manager->startMenuWithUser("8", "小明", "30001", 15);
    EXPECT_FALSE(manager->maskView()->hidden());
    requests->answer(adminMenuStatus(true, false, true, true, false));
    run(400ms);
    EXPECT_TRUE(manager->maskView()->hidden());
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"设为Lv1管理员", "解除管理员", "取消禁言", "踢出", "全站踢出", "取消"}));
    tapButton("踢出");
    run(200ms);
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"踢出1小时", "踢出1天", "踢出1月", "踢出1年", "取消"}));
    tapButton("踢出1月");
    ASSERT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(requests->sent[0].action, LiveHouseAdminAction::Kickout);
    EXPECT_EQ(requests->sent[0].seconds, 2592000);
    EXPECT_EQ(requests->sent[0].userId, "8");
    EXPECT_EQ(requests->sent[0].roomId, "30001");
    EXPECT_TRUE(windowShows("已踢出，该用户已由客服审核"));
}

TEST_F(AdminMenuTest, CancellingDurationsOrConfirmationsSendsNothing) {
    manager->startMenuWithUser("8", "小明", "30001", 3);
    requests->answer(adminMenuStatus(false, false, false, false, false));
    run(400ms);
    tapButton("禁言");
    run(200ms);
    tapButton("取消");
    manager->startMenuWithUser("8", "小明", "30001", 8);
    requests->answer(nullptr);
    run(400ms);
    tapButton("全站踢出");
    tapButton("取消");
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(AdminMenuTest, ConfirmedSiteWideKickShowsItsMessage) {
    manager->startMenuWithUser("8", "小明", "30001", 8);
    requests->answer(adminMenuStatus(false, false, false, false, false));
    run(400ms);
    tapButton("全站踢出");
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"取消", "确认"}));
    tapButton("确认");
    ASSERT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(requests->sent[0].action, LiveHouseAdminAction::KickoutGlobal);
    EXPECT_TRUE(windowShows("Duang~已全站踢出"));
}

TEST_F(AdminMenuTest, ASiteWideKickedTargetGetsANoticeForOneSecond) {
    manager->startMenuWithUser("8", "小明", "30001", 8);
    requests->answer(adminMenuStatus(false, false, false, false, true));
    run(100ms);
    EXPECT_TRUE(windowShows("该用户已被全站踢出"));
    EXPECT_TRUE(buttonTitles().empty());
    run(1000ms);
    EXPECT_FALSE(windowShows("该用户已被全站踢出"));
    EXPECT_FALSE(manager->isInManagement());
}

TEST_F(AdminMenuTest, ADoubleTapOnTheMaskGivesUp) {
    manager->startMenuWithUser("8", "小明", "30001", 15);
    ui::testing::Finger finger(*window, clock);
    for (int i = 0; i < 2; ++i) {
        finger.down({180, 300});
        finger.up();
        run(50ms);
    }
    EXPECT_EQ(requests->cancels, 1);
    EXPECT_TRUE(manager->maskView()->hidden());
    EXPECT_FALSE(manager->isInManagement());
    run(1000ms);
    EXPECT_TRUE(buttonTitles().empty());

    // Nothing to ask for without rights or a name.
    manager->startMenuWithUser("8", "小明", "30001", 0);
    manager->startMenuWithUser("8", "", "30001", 15);
    EXPECT_EQ(requests->statusRequests, 1);
}

TEST_F(AdminMenuTest, ASecondFlowCancelsTheFirstPendingStatusRequest) {
    manager->startMenuWithUser("8", "小明", "30001", 15);
    auto firstAnswer = requests->statusCompletion;
    auto firstFailure = requests->statusFailed;
    ASSERT_TRUE(firstAnswer);
    manager->startMenuWithUser("9", "小红", "30002", 2);
    EXPECT_EQ(requests->statusRequests, 2);
    EXPECT_EQ(requests->cancels, 1);
    EXPECT_TRUE(manager->isInManagement());
    EXPECT_FALSE(manager->maskView()->hidden());

    // The first request's late answer or failure changes nothing.
    firstAnswer(adminMenuStatus(false, false, false, false, false));
    firstFailure(errorWithCode("", "第一个失败了"));
    run(1000ms);
    EXPECT_TRUE(buttonTitles().empty());
    EXPECT_FALSE(windowShows("第一个失败了"));
    EXPECT_FALSE(manager->maskView()->hidden());

    // The second flow's menu acts on its own user and room.
    requests->answer(adminMenuStatus(false, false, false, false, false));
    run(400ms);
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"踢出", "取消"}));
    tapButton("踢出");
    run(200ms);
    tapButton("踢出1小时");
    ASSERT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(requests->sent[0].userId, "9");
    EXPECT_EQ(requests->sent[0].roomId, "30002");
    EXPECT_EQ(requests->sent[0].seconds, 3600);
}

TEST_F(AdminMenuTest, CardMenuHandsFollowBackAfterTheSheetHasGone) {
    auto controller = std::make_shared<ui::ViewController>();
    window->setRootViewController(controller);
    std::vector<std::string> chosen;
    bool sheetGoneWhenCalled = false;
    manager->startCardMenu(controller, "10001", "主播", "30001", false, true, false, 0, [&](const std::string& title) {
        chosen.push_back(title);
        sheetGoneWhenCalled = buttonTitles().empty();
    });
    requests->answer(adminMenuStatus(false, false, false, false, false));
    run(400ms);
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"关注TA", "举报", "取消"}));
    tapButton("关注TA");
    run(400ms);
    EXPECT_EQ(chosen, (std::vector<std::string>{"关注TA"}));
    EXPECT_TRUE(sheetGoneWhenCalled);
}

TEST_F(AdminMenuTest, CardStatusFailureWithoutTextShowsTheFallbackFor1_25s) {
    auto controller = std::make_shared<ui::ViewController>();
    manager->startCardMenu(controller, "10001", "主播", "30001", false, true, false, 0, nullptr);
    ASSERT_TRUE(requests->statusFailed);
    base::Error empty("QVErrorDomain", 1, base::Dictionary::make({{kQVErrorMessageKey, base::String::make("")}}));
    requests->statusFailed(empty);
    run(100ms);
    EXPECT_TRUE(windowShows("请求权限失败"));
    run(1000ms);
    EXPECT_TRUE(windowShows("请求权限失败"));
    run(300ms);
    EXPECT_FALSE(windowShows("请求权限失败"));
    EXPECT_FALSE(manager->isInManagement());
}

} // namespace
