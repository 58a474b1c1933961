// The administration menu against the stand-in: a super administrator
// (rights 15) opens the menu on a silenced level-2 administrator, sees the
// five actions and kicks for a month by taps, and the stand-in records it;
// a level-1 administrator's kick of the anchor shows the stand-in's refusal.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

class AdminMenuStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        UserGlobalSetting::resetForTesting();
        ui::AlertCenter::shared().reset();
    }
    void TearDown() override {
        if (manager_) manager_->cancelCurrentManagement();
        ui::AlertCenter::shared().reset();
        if (window_) window_->setHidden(true);
        session_.reset();
    }
    void openWindow() {
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        manager_ = std::make_shared<LiveHouseUserManager>();
    }
    static void collectViews(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
        if (!view || view->hidden()) return;
        out.push_back(view);
        for (const auto& sub : view->subviews()) collectViews(sub, out);
    }
    std::vector<std::string> buttonTitles() const {
        std::vector<std::shared_ptr<ui::View>> views;
        collectViews(ui::AlertCenter::shared().window(), views);
        std::vector<std::string> titles;
        for (const auto& v : views) {
            if (std::dynamic_pointer_cast<ui::Button>(v)) titles.push_back(v->displayedText());
        }
        return titles;
    }
    bool windowShows(const std::string& text) const {
        std::vector<std::shared_ptr<ui::View>> views;
        collectViews(window_, views);
        for (const auto& v : views) {
            if (v->displayedText() == text) return true;
        }
        return false;
    }
    // Network replies arrive in real time; animations move on the virtual clock.
    bool waitFor(base::ScopedVirtualClock& clock, const std::function<bool()>& done) {
        return runUntil([&] {
            clock.advance(16ms);
            return done();
        });
    }
    void tap(base::ScopedVirtualClock& clock, const std::string& text) {
        auto alertWindow = ui::AlertCenter::shared().window();
        ASSERT_TRUE(alertWindow);
        std::vector<std::shared_ptr<ui::View>> views;
        collectViews(alertWindow, views);
        std::shared_ptr<ui::View> found;
        for (const auto& v : views) {
            if (v->displayedText() == text && std::dynamic_pointer_cast<ui::Button>(v)) found = v;
        }
        ASSERT_TRUE(found) << text;
        gfx::Rect r = found->convertRectToView(found->bounds(), nullptr);
        ui::testing::Finger finger(*alertWindow, clock);
        finger.down({r.midX(), r.midY()});
        finger.up();
        for (int i = 0; i < 25; ++i) clock.advance(16ms);
    }
    std::int64_t standInKickout(const std::string& uid) const {
        auto state = session_->hook("__test/room/state?rid=30001&uid=" + uid);
        auto status = qv_objectForKey<base::Dictionary>(ModelValueDictionary(state), "status");
        return status ? longLongForKey(ModelValueDictionary(status), "kickout", -1) : -1;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<LiveHouseUserManager> manager_;
};

std::unique_ptr<testing_support::StandIn> AdminMenuStandIn::standIn_;

TEST_F(AdminMenuStandIn, SuperAdministratorKicksASilencedLevel2AdministratorForAMonth) {
    session_->signInAs("10221");
    ASSERT_TRUE(session_->hook("__test/room/status?rid=30001&uid=10212&ban=1&kickout=0", kQVRequestTypePost));
    openWindow();
    base::ScopedVirtualClock clock;
    manager_->startMenuWithUser("10212", "二级管理员", "30001", 15);
    ASSERT_TRUE(waitFor(clock, [&] { return !buttonTitles().empty(); }));
    for (int i = 0; i < 25; ++i) clock.advance(16ms);
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"设为Lv1管理员", "解除管理员", "取消禁言", "踢出", "全站踢出", "取消"}));
    tap(clock, "踢出");
    tap(clock, "踢出1月");
    ASSERT_TRUE(waitFor(clock, [&] { return windowShows("已踢出，该用户已由客服审核"); }));
    EXPECT_EQ(standInKickout("10212"), 1);
    auto state = session_->hook("__test/room/state?rid=30001&uid=10212");
    auto actions = qv_objectForKey<base::Array>(ModelValueDictionary(state), "actions");
    ASSERT_TRUE(actions);
    bool recorded = false;
    for (const auto& entry : *actions) {
        const ModelValueDictionary values(entry);
        auto action = stringForKey(values, "action");
        if (action && action->utf8().find("kick_out") != std::string::npos &&
            longLongForKey(values, "t", 0) == 2592000) {
            recorded = true;
        }
    }
    EXPECT_TRUE(recorded);
}

TEST_F(AdminMenuStandIn, ALevel1AdministratorsKickOfTheAnchorShowsTheRefusal) {
    session_->signInAs("10211");
    ASSERT_TRUE(session_->hook("__test/room/status?rid=30001&uid=10201&kickout=0", kQVRequestTypePost));
    openWindow();
    base::ScopedVirtualClock clock;
    manager_->startMenuWithUser("10201", "乐队主唱阿木", "30001", 3);
    ASSERT_TRUE(waitFor(clock, [&] { return !buttonTitles().empty(); }));
    for (int i = 0; i < 25; ++i) clock.advance(16ms);
    tap(clock, "踢出");
    tap(clock, "踢出1小时");
    ASSERT_TRUE(waitFor(clock, [&] { return windowShows("不能对主播进行操作"); }));
    EXPECT_EQ(standInKickout("10201"), 0);
}

} // namespace
