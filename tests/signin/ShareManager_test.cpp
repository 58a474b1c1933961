// The share manager against the real chat server and the outside-platform
// simulator: shares go through the simulated social SDK, reports go over the
// room connection (entered through SocketIOCenter directly), and only a share
// the simulator completed is taken by the server.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LoginGuide/QVTPPManager.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Room/Message/RoomSocketHandlers.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/outside/UMSocialShare.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using account_testing::NotificationTrail;
using testing_support::runUntil;

constexpr const char* kShareViewer = "10231";
constexpr const char* kShareRoom = "20001";

// The launcher's order: the share manager sees each link, then the platforms.
class ShareLinkDelegate : public base::ApplicationDelegate {
public:
    std::optional<bool> applicationOpenURL(const std::shared_ptr<base::URL>& url, const std::string& sourceApplication,
                                           const base::ObjectPtr& annotation) override {
        UMShareManager::shareManager()->getShareToQQMsgWithUrl(url);
        return QVTPPManager::sharedInstance().applicationOpenURLSourceApplicationAnnotation(url, sourceApplication,
                                                                                            annotation);
    }
};

std::shared_ptr<gfx::Image> shareTestPicture() {
    gfx::Bitmap pixels(64, 64);
    pixels.fill(gfx::Color::whiteColor());
    return gfx::Image::withBitmap(std::move(pixels));
}

class ShareManagerTest : public account_testing::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        if (HasFatalFailure()) return;
        installRoomSocketHandlers();
        base::Application::shared().setDelegate(shareDelegate_);
        session_->signInAs(kShareViewer);
        manager_ = UMShareManager::shareManager();
        manager_->resetForTesting();
        manager_->setRoomId(kShareRoom);
        manager_->setRoomType(3);
        QVAnalytics::shared().resetForTesting();
        // The chat server keeps its log for the whole suite: read only what follows.
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/chat/state")), "log");
        chatLogStart_ = log ? log->count() : 0;
        ASSERT_TRUE(enterShareRoom());
    }
    void TearDown() override {
        SocketIOCenter::getInstance().disConnect();
        testing_support::runFor(30ms);
        manager_->resetForTesting();
        AccountTest::TearDown();
    }

    bool enterShareRoom() {
        std::shared_ptr<RoomObject> room;
        bool done = false;
        LiveHouseRequestManager::getShowProfile(
            kShareRoom, [&](const std::shared_ptr<RoomObject>& r) { room = r, done = true; },
            [&](const base::Error&) { done = true; });
        if (!runUntil([&] { return done; }) || !room) return false;
        int entered = 0;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
        SocketIOCenter::getInstance().requestAndConnectChatServer(room);
        return runUntil([&] { return entered > 0; }, 15s);
    }

    // What the chat server received of one event, in order.
    std::vector<std::shared_ptr<base::Dictionary>> reportsOf(const std::string& event) const {
        std::vector<std::shared_ptr<base::Dictionary>> found;
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/chat/state")), "log");
        if (!log) return found;
        for (std::size_t i = chatLogStart_; i < log->count(); ++i) {
            auto entry = std::dynamic_pointer_cast<base::Dictionary>(log->objectAtIndex(i));
            auto name = entry ? stringForKey(entry, "event") : nullptr;
            if (name && name->utf8() == event) found.push_back(entry);
        }
        return found;
    }

    // The shares the simulator recorded.
    std::vector<std::shared_ptr<base::Dictionary>> simulatedShares() const {
        std::vector<std::shared_ptr<base::Dictionary>> found;
        auto log = qv_objectForKey<base::Array>(ModelValueDictionary(hook("__test/sim/log")), "log");
        if (!log) return found;
        for (std::size_t i = 0; i < log->count(); ++i) {
            auto entry = std::dynamic_pointer_cast<base::Dictionary>(log->objectAtIndex(i));
            auto kind = entry ? stringForKey(entry, "kind") : nullptr;
            if (kind && kind->utf8() == "share") found.push_back(entry);
        }
        return found;
    }

    static std::string text(const std::shared_ptr<base::Dictionary>& dictionary, const char* key) {
        auto value = dictionary ? stringForKey(dictionary, key) : nullptr;
        return value ? value->utf8() : std::string();
    }

    // Moves the virtual clock in steps, letting the main loop catch up.
    void advance(base::Duration step) {
        clock_->advance(step);
        testing_support::runFor(50ms);
    }

    std::shared_ptr<ShareLinkDelegate> shareDelegate_ = std::make_shared<ShareLinkDelegate>();
    std::shared_ptr<UMShareManager> manager_;
    std::size_t chatLogStart_ = 0;
};

TEST_F(ShareManagerTest, WechatFriendsShareIsTakenOnceAndUnlocksTheRedPacket) {
    NotificationTrail trail({kGrabHongBaoAfterShareNotification, kGrabHongBaoShareFailureNotification});
    manager_->setShareHongBao(true);
    manager_->umShare(nullptr, "直播标题", "快来看", shareTestPicture(), "wxsession", "https://quenvar.example.invalid/r/20001",
                      false);
    ASSERT_TRUE(runUntil([&] { return !trail.seen.empty(); }));
    testing_support::runFor(100ms);
    EXPECT_EQ(trail.names(), std::vector<std::string>{kGrabHongBaoAfterShareNotification});
    EXPECT_FALSE(manager_->shareHongBao());
    EXPECT_FALSE(manager_->param());

    auto reports = reportsOf("ZamLiveShare");
    ASSERT_EQ(reports.size(), 1u);
    auto data = qv_objectForKey<base::Dictionary>(reports[0], "data");
    EXPECT_EQ(text(data, "r"), kShareRoom);
    EXPECT_EQ(text(data, "tp"), "5");
    EXPECT_FALSE(reports[0]->objectForKey("refused"));
    EXPECT_FALSE(manager_->haveNotShareTask());
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("livehouse_share_success"), 0u);

    auto shares = simulatedShares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(text(shares[0], "platform"), "wxsession");
    EXPECT_EQ(text(shares[0], "title"), "直播标题");
    EXPECT_EQ(text(shares[0], "text"), "快来看");
    EXPECT_EQ(text(shares[0], "link"), "https://quenvar.example.invalid/r/20001");
    EXPECT_EQ(text(shares[0], "messageType"), "4");
    EXPECT_EQ(text(shares[0], "imageDigest"), outside::UMSocialShare::imageDigest(shareTestPicture()));

    // The same share cannot be claimed twice: the client's word alone is refused.
    auto params = base::MutableDictionary::make();
    params->setObjectForKey(base::String::make(kShareRoom), "r");
    params->setObjectForKey(base::String::make("5"), "tp");
    std::shared_ptr<QVSocketIOResponse> reply;
    SocketIOCenter::getInstance().sendEventRequest("ZamLiveShare", params,
                                                   [&](const std::shared_ptr<QVSocketIOResponse>& r) { reply = r; });
    ASSERT_TRUE(runUntil([&] { return reply != nullptr; }));
    EXPECT_EQ(reply->status, 1);
}

TEST_F(ShareManagerTest, RoomTypeChoosesTheEventAndTheAnalytics) {
    struct Case {
        std::uint64_t roomType;
        const char* sns;
        const char* event;
        const char* tp;
        std::size_t analytics;
    } cases[] = {
        {8, "wxtimeline", "PeopleLiveShare", "4", 0},
        {0, "sina", "ZamLiveShare", "1", 1},
    };
    auto picture = shareTestPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        QVAnalytics::shared().resetForTesting();
        manager_->setRoomType(c.roomType);
        std::size_t before = reportsOf(c.event).size();
        manager_->umShare(nullptr, "标题", "内容", picture, c.sns, "https://quenvar.example.invalid/s", false);
        // The reports first: reading them runs the main loop, which may take the
        // share's result and send its report before the manager is looked at.
        ASSERT_TRUE(runUntil([&] {
            const std::size_t reported = reportsOf(c.event).size();
            return reported > before && !manager_->param();
        }));
        auto reports = reportsOf(c.event);
        auto data = qv_objectForKey<base::Dictionary>(reports.back(), "data");
        EXPECT_EQ(text(data, "tp"), c.tp);
        EXPECT_FALSE(reports.back()->objectForKey("refused"));
        EXPECT_EQ(QVAnalytics::shared().countOfEvent("livehouse_share_success"), c.analytics);
    }
    auto shares = simulatedShares();
    ASSERT_EQ(shares.size(), 2u);
    // Moments carry the text as title and the marked picture; Weibo gets text, blank, link.
    EXPECT_EQ(text(shares[0], "title"), "内容");
    EXPECT_NE(text(shares[0], "imageDigest"), outside::UMSocialShare::imageDigest(picture));
    EXPECT_EQ(text(shares[1], "text"), "内容 https://quenvar.example.invalid/s");
    EXPECT_EQ(text(shares[1], "imageDigest"), outside::UMSocialShare::imageDigest(picture));
}

TEST_F(ShareManagerTest, CancelledQQShareFailsTheRedPacketNowAndAfterTheForegroundDelay) {
    NotificationTrail trail({kGrabHongBaoAfterShareNotification, kGrabHongBaoShareFailureNotification});
    manager_->setShareHongBao(true);
    nextOutcome("platform=share&outcome=cancel");
    manager_->umShare(nullptr, "标题", "内容", shareTestPicture(), "qq", "https://quenvar.example.invalid/q", false);
    ASSERT_TRUE(runUntil([&] { return !trail.seen.empty(); }));
    testing_support::runFor(100ms);
    EXPECT_EQ(trail.names(), std::vector<std::string>{kGrabHongBaoShareFailureNotification});
    EXPECT_TRUE(manager_->shareHongBao());
    EXPECT_TRUE(reportsOf("ZamLiveShare").empty());

    // QQ handed the app back (a foreground entry): 30 s later the red packet fails again.
    advance(29s);
    EXPECT_EQ(trail.seen.size(), 1u);
    advance(1s);
    EXPECT_EQ(trail.names(), (std::vector<std::string>{kGrabHongBaoShareFailureNotification,
                                                       kGrabHongBaoShareFailureNotification}));
}

TEST_F(ShareManagerTest, QQReturnLinkReportsTheShare) {
    NotificationTrail trail({kGrabHongBaoAfterShareNotification, kGrabHongBaoShareFailureNotification});
    hook(std::string("__test/chat/share-task?on=1&roomId=") + kShareRoom, kQVRequestTypePost);
    manager_->setShareHongBao(true);
    manager_->umShare(nullptr, "标题", "内容", shareTestPicture(), "qzone", "https://quenvar.example.invalid/z", false);
    ASSERT_TRUE(runUntil([&] { return !trail.seen.empty(); }));
    EXPECT_EQ(trail.names(), std::vector<std::string>{kGrabHongBaoAfterShareNotification});
    auto reports = reportsOf("ZamLiveShare");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(text(qv_objectForKey<base::Dictionary>(reports[0], "data"), "tp"), "3");
    // The room has a share task: the reply names the room.
    EXPECT_TRUE(manager_->haveNotShareTask());
    hook(std::string("__test/chat/share-task?on=0&roomId=") + kShareRoom, kQVRequestTypePost);
}

TEST_F(ShareManagerTest, WeiboShareWhileGoingLiveIsPostedDirectlyAndNeverReported) {
    manager_->setRoomType(0);
    manager_->umShare(nullptr, "标题", "开播了", shareTestPicture(), "sina", "https://quenvar.example.invalid/l", true);
    ASSERT_TRUE(runUntil([&] { return !simulatedShares().empty(); }));
    testing_support::runFor(300ms);
    auto shares = simulatedShares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_TRUE(boolForKey(ModelValueDictionary(shares[0]), "direct"));
    EXPECT_EQ(text(shares[0], "text"), "开播了 https://quenvar.example.invalid/l");
    EXPECT_TRUE(reportsOf("ZamLiveShare").empty());
    EXPECT_FALSE(manager_->param());
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("livehouse_share_success"), 0u);
}

TEST_F(ShareManagerTest, RefusedReportIsSentAgainAtMostFourTimesThenGivesUp) {
    NotificationTrail trail({kGrabHongBaoAfterShareNotification, kGrabHongBaoShareFailureNotification});
    manager_->setShareHongBao(true);
    manager_->setType("5");  // no share the simulator completed: the server refuses
    manager_->sendShareSuccessRequest();
    ASSERT_TRUE(runUntil([&] { return reportsOf("ZamLiveShare").size() == 1 && manager_->reportAttempts() == 1; }));
    const base::Duration delays[] = {1s, 2s, 4s, 8s};
    std::size_t sent = 1;
    for (auto delay : delays) {
        // The clock moves only once the refusal is in: the next try is timed from it.
        ASSERT_TRUE(runUntil([&] { return manager_->reportRefusals() == static_cast<int>(sent); }, 5s));
        advance(delay - 200ms);
        EXPECT_EQ(reportsOf("ZamLiveShare").size(), sent);
        advance(200ms);
        ASSERT_TRUE(runUntil([&] { return reportsOf("ZamLiveShare").size() == sent + 1; }, 5s));
        ++sent;
    }
    ASSERT_TRUE(runUntil([&] { return !trail.seen.empty(); }, 5s));
    advance(60s);
    EXPECT_EQ(reportsOf("ZamLiveShare").size(), 5u);
    EXPECT_EQ(trail.names(), std::vector<std::string>{kGrabHongBaoShareFailureNotification});
    EXPECT_FALSE(manager_->param());
}

TEST_F(ShareManagerTest, LeavingTheRoomDropsAPendingReport) {
    struct Case {
        const char* name;
        std::function<void(UMShareManager&)> leave;
    } cases[] = {
        {"exit", [](UMShareManager&) {
             base::NotificationCenter::defaultCenter().post(std::string(kSocketIOExitRoomNotification), nullptr);
         }},
        {"other room", [](UMShareManager& manager) { manager.setRoomId("20002"); }},
        {"sign-out", [](UMShareManager&) {
             base::NotificationCenter::defaultCenter().post(std::string(kSocketIOSignOutNotification), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager_->setRoomId(kShareRoom);
        if (!SocketIOCenter::getInstance().isConnected()) {
            ASSERT_TRUE(enterShareRoom());
        }
        NotificationTrail trail({kGrabHongBaoShareFailureNotification});
        manager_->setShareHongBao(true);
        manager_->setType("2");
        std::size_t before = reportsOf("ZamLiveShare").size();
        manager_->sendShareSuccessRequest();
        ASSERT_TRUE(runUntil([&] { return reportsOf("ZamLiveShare").size() == before + 1; }));
        // Leave once the refusal is in and the report waits for its next try.
        ASSERT_TRUE(runUntil([&] { return manager_->reportRefusals() == 1; }));
        c.leave(*manager_);
        EXPECT_FALSE(manager_->param());
        advance(20s);
        EXPECT_EQ(reportsOf("ZamLiveShare").size(), before + 1);
        EXPECT_TRUE(trail.seen.empty());
    }
}

} // namespace
