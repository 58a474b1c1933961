// The check-in calendar against the stand-in: the follow prompt, the
// check-in and its reload, a second check-in refused, failures that keep
// what is shown, and the calendar's days, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarView.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Checkin/QVFGCheckinTableData.h"
#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/Array.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/MonthCalendarView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "platform/typeset/AttributedString.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

constexpr const char* kGroup = "10001";    // 星光小鹿, room 20001
constexpr const char* kViewer = "10232";   // 观众乙, who does not follow
constexpr const char* kOwnAnchor = "10002"; // an anchor whose group has no seeds
constexpr const char* kOtherGroup = "10201"; // 乐队主唱阿木, live house 30001

void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    if (view.hidden() || view.alpha() <= 0.01) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back(label->text());
    for (const auto& child : view.subviews()) collectTexts(*child, out);
}

class CheckinScreenTest : public account_testing::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        post("__test/fault/clear", "{}");
        for (const char* group : {kGroup, kOtherGroup})
            hook(std::string("__test/account/follow?userId=") + kViewer + "&targetUser=" + group + "&on=0",
                 kQVRequestTypePost);
        // The groups' clock stands at the app's now: both count the same day.
        const double now = base::Date::now()->timeIntervalSince1970();
        post("__test/fw/advance", "{\"to\":" + std::to_string(static_cast<long long>(now * 1000)) + "}");
        window_ = ui::Window::create({0, 0, 375, 667});
        navigation_ = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
        loads_ = std::make_unique<account_testing::NotificationTrail>(
            std::vector<std::string>{kDynamicCheckInSuccessNotification});
    }
    void TearDown() override {
        loads_.reset();
        if (session_) post("__test/fault/clear", "{}");
        screen_.reset();
        ui::AlertCenter::shared().reset();
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::sharedApp().setAppWindow(nullptr);
        AccountTest::TearDown();
    }

    base::ObjectPtr post(const std::string& path, const std::string& json) const {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + path;
        request.method = net::HttpMethod::Post;
        request.setHeader("Content-Type", "application/json");
        request.body = json;
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { reply = std::move(r); });
        if (!runUntil([&] { return reply.has_value(); }) || reply->failed()) return nullptr;
        auto parsed = base::Json::parse(reply->body);
        auto outer = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKey("data") : nullptr;
    }
    void fault(const std::string& path, const std::string& mode) const {
        post("__test/fault", R"({"path":")" + path + R"(","mode":")" + mode + R"(","count":0})");
    }
    // The viewer's check-ins the stand-in holds in the group.
    std::size_t checkinsOf(const std::string& aid, const std::string& uid) const {
        auto data = base::as<base::Dictionary>(hook("__test/fw/checkins?aid=" + aid));
        auto list = data ? data->objectForKeyAs<base::Array>("checkins") : nullptr;
        std::size_t count = 0;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto id = entry ? entry->objectForKeyAs<base::Number>("uid") : nullptr;
            if (id && std::to_string(id->longLongValue()) == uid) ++count;
        }
        return count;
    }
    std::size_t requestsTo(const std::string& path) const {
        auto data = base::as<base::Dictionary>(hook("__test/requests?path=" + path));
        auto count = data ? data->objectForKeyAs<base::Number>("count") : nullptr;
        return count ? static_cast<std::size_t>(count->longLongValue()) : 0;
    }
    bool follows(const std::string& uid, const std::string& target) const {
        auto data = base::as<base::Dictionary>(hook("__test/account/relations?userId=" + uid));
        auto list = data ? data->objectForKeyAs<base::Array>("follows") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto id = base::as<base::Number>(list->objectAtIndex(i));
            if (id && std::to_string(id->longLongValue()) == target) return true;
        }
        return false;
    }
    void advance(base::Duration time) {
        for (base::Duration t{}; t < time; t += 50ms) {
            (*clock_)->advance(50ms);
            base::RunLoop::main().runPending();
        }
    }
    // Opens the calendar of `aid` as `uid` and waits for its first load.
    void open(const std::string& uid, const std::string& aid, const std::string& name, bool fans = false) {
        session_->signInAs(uid);
        screen_ = std::make_shared<QVCheckInCalendarViewController>();
        screen_->podcastID = aid;
        screen_->podcastName = name;
        screen_->type = 1;
        screen_->index = 0;
        screen_->isFans = fans;
        screen_->enterInfo = std::make_shared<QVFGEnterInfo>();
        screen_->enterInfo->roomId = aid == kGroup ? "20001" : (aid == kOtherGroup ? "30001" : "");
        navigation_->pushViewController(screen_, false);
        const bool loaded = runUntil([&] { return screen_->data() != nullptr; });
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(runUntil([&] { return loads() == 1; }));
    }
    std::size_t loads() const { return loads_->seen.size(); }
    bool texted(const std::string& text) const {
        std::vector<std::string> texts;
        collectTexts(*screen_->view(), texts);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    const ui::MonthCalendarView::DayCell* todayCell() const {
        auto& calendar = *screen_->checkinCalendarView()->calendarView;
        for (const auto& cell : calendar.dayCells())
            if (screen_->calendar()->isDateInSameDay(*cell.date, *base::Date::now())) return &cell;
        return nullptr;
    }
    std::string promptText() const { return screen_->promptLabel()->attributedText()->string(); }
    void tapButton(const std::string& title) {
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry);
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i)
            if (entry->content.buttons[i].title == title) {
                entry->content.tapped(static_cast<int>(i));
                return;
            }
        FAIL() << "no button " << title;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<QVCheckInCalendarViewController> screen_;
    std::unique_ptr<account_testing::NotificationTrail> loads_;
};

TEST_F(CheckinScreenTest, AStrangerFollowsFirstThenChecksInAndTheScreenReloads) {
    open(kViewer, kGroup, "星光小鹿");
    ASSERT_TRUE(todayCell());
    EXPECT_EQ(todayCell()->subtitle, "今日");
    EXPECT_FALSE(screen_->checkinCalendarView()->checkinButton->isChecked());
    const std::size_t follows0 = requestsTo("v2/attention/attios");
    const std::size_t checkins0 = requestsTo("v2/fw/check_in");

    // "取消" sends nothing.
    screen_->checkin();
    ASSERT_TRUE(ui::AlertCenter::shared().current());
    EXPECT_EQ(ui::AlertCenter::shared().current()->content.message, "需要先关注才可以与其互动");
    tapButton("取消");
    advance(500ms);
    EXPECT_EQ(requestsTo("v2/attention/attios"), follows0);
    EXPECT_EQ(requestsTo("v2/fw/check_in"), checkins0);

    // "关注" follows from room 20001, then checks in and reloads.
    ui::AlertCenter::shared().reset();
    screen_->checkin();
    tapButton("关注");
    ASSERT_TRUE(runUntil([&] { return loads() == 2; }));
    EXPECT_TRUE(follows(kViewer, kGroup));
    EXPECT_TRUE(screen_->isFans);
    EXPECT_EQ(checkinsOf(kGroup, kViewer), 1u);
    EXPECT_TRUE(screen_->checkinCalendarView()->checkinButton->isChecked());
    ASSERT_TRUE(todayCell());
    EXPECT_EQ(todayCell()->subtitle, "已签");
    EXPECT_TRUE(todayCell()->image);
    EXPECT_EQ(promptText(), "今日已有13人签到，日榜单排在第13名！");
    EXPECT_EQ(screen_->data()->dUsers.size(), 13u);
    EXPECT_TRUE(screen_->data()->dUsers[12]->isInRank);

    // A second tap is refused with "已签到" for 1.2 s; the stand-in still holds one.
    screen_->checkin();
    ASSERT_TRUE(runUntil([&] { return texted("已签到"); }));
    advance(1500ms);
    EXPECT_FALSE(texted("已签到"));
    EXPECT_EQ(checkinsOf(kGroup, kViewer), 1u);
    EXPECT_EQ(loads(), 2u);
}

TEST_F(CheckinScreenTest, TheOwnGroupChecksInWithoutAPrompt) {
    open(kOwnAnchor, kOwnAnchor, "主播");
    screen_->checkin();
    EXPECT_FALSE(ui::AlertCenter::shared().current());
    ASSERT_TRUE(runUntil([&] { return loads() == 2; }));
    EXPECT_EQ(checkinsOf(kOwnAnchor, kOwnAnchor), 1u);
    EXPECT_TRUE(screen_->checkinCalendarView()->checkinButton->isChecked());
    EXPECT_EQ(promptText(), "今日已有1人签到，日榜单排在第1名！");
}

TEST_F(CheckinScreenTest, FailuresReachTheUserAndKeepWhatIsShown) {
    open(kViewer, kOtherGroup, "乐队主唱阿木");
    const std::string prompt = promptText();
    const std::string yesterday = screen_->checkinCalendarView()->promptLabel->text();
    const auto rows = screen_->data()->dUsers.size();
    ASSERT_FALSE(yesterday.empty());

    // A failed load keeps marks, lists and texts, and says so.
    fault("v1/fw/check_in/all", "status");
    screen_->reloadData();
    ASSERT_TRUE(runUntil([&] {
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*screen_->view()))
            if (hud->mode() == ui::ProgressHUDMode::CustomView) return true;
        return false;
    }));
    EXPECT_EQ(promptText(), prompt);
    EXPECT_EQ(screen_->checkinCalendarView()->promptLabel->text(), yesterday);
    EXPECT_EQ(screen_->data()->dUsers.size(), rows);
    EXPECT_EQ(loads(), 1u);
    post("__test/fault/clear", "{}");

    // A failed follow shows its message and checks in nothing.
    fault("v2/attention/attios", "status");
    screen_->checkin();
    tapButton("关注");
    ASSERT_TRUE(runUntil([&] {
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*screen_->view()))
            if (hud->mode() == ui::ProgressHUDMode::CustomView) return true;
        return false;
    }));
    EXPECT_FALSE(screen_->isFans);
    EXPECT_EQ(checkinsOf(kOtherGroup, kViewer), 0u);
    EXPECT_FALSE(follows(kViewer, kOtherGroup));
}

TEST_F(CheckinScreenTest, TheCalendarAnswersForEachKindOfDay) {
    open(kViewer, kGroup, "星光小鹿");
    auto& calendar = *screen_->checkinCalendarView()->calendarView;
    const auto& cells = calendar.dayCells();
    ASSERT_FALSE(cells.empty());
    // Monday first, nothing outside the month.
    auto range = QVFGCheckinTableData::monthRange(*screen_->calendar(), *base::Date::now());
    EXPECT_EQ(calendar.firstWeekday(), 2);
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(screen_->calendar()->components(*range.end).day));
    for (const auto& cell : cells) {
        EXPECT_GE(cell.date->timeIntervalSince1970(), range.start->timeIntervalSince1970());
        EXPECT_LE(cell.date->timeIntervalSince1970(), range.end->timeIntervalSince1970());
        const auto weekday = screen_->calendar()->components(*cell.date).weekday; // 1 Sunday
        EXPECT_EQ(cell.column, static_cast<int>((weekday + 5) % 7)) << cell.title;
    }
    const auto grey = [](double white) { return gfx::Color::fromWhite(white); };
    const gfx::Color dark = gfx::Color::fromRgb(0x424448);
    const gfx::Color orange = gfx::Color::fromRgb(0xFFA000);
    const auto today = screen_->calendar()->startOfDay(*base::Date::now());
    struct Case {
        const char* name;
        double dayOffset;
        bool checked;
        const char* subtitle;
        gfx::Color title;
        gfx::Color sub;
    };
    const Case cases[] = {
        {"today, unchecked", 0, false, "今日", dark, dark},
        {"today, checked", 0, true, "已签", dark, dark},
        {"a later day", 1, false, "签到", grey(0.72), grey(0.76)},
        {"an earlier day, unchecked", -1, false, "未签", dark, grey(0.76)},
        {"an earlier day, checked", -1, true, "已签", orange, orange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto day = today->dateByAddingTimeInterval(c.dayOffset * 86400 + 3600);
        std::string json = R"({"calendar":[)";
        // The reply marks the day through its wall time in the platform's zone.
        const auto parts = screen_->calendar()->components(*day);
        char text[32];
        std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld 01:00:00", static_cast<long long>(parts.year),
                      static_cast<long long>(parts.month), static_cast<long long>(parts.day));
        if (c.checked) json += std::string("\"") + text + "\"";
        json += "]}";
        auto reply = base::Json::parse(json);
        ASSERT_TRUE(reply);
        screen_->showReply(*reply);
        EXPECT_EQ(screen_->subtitleForDate(calendar, *day), c.subtitle);
        EXPECT_EQ(screen_->titleDefaultColorForDate(calendar, *day), c.title);
        EXPECT_EQ(screen_->subtitleDefaultColorForDate(calendar, *day), c.sub);
        EXPECT_EQ(screen_->imageForDate(calendar, *day) != nullptr, c.checked);
    }
}

} // namespace
