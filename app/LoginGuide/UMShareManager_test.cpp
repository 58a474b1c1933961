#include "app/LoginGuide/UMShareManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/URL.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/UMSocialShare.h"

namespace {

using namespace std::chrono_literals;

// Without a room connection and without a simulator: what the manager decides alone.
class UMShareManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        outside::Simulator::configure("", "");
        manager_ = UMShareManager::shareManager();
        manager_->resetForTesting();
        manager_->setRoomType(3);
        failures_ = base::NotificationCenter::defaultCenter().addObserver(
            kGrabHongBaoShareFailureNotification, nullptr, [this](const base::Notification&) { ++failureCount_; });
    }
    void TearDown() override { manager_->resetForTesting(); }
    void advance(base::Duration step) {
        clock_.advance(step);
        base::RunLoop::main().runPending();
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<UMShareManager> manager_;
    base::ObserverToken failures_;
    int failureCount_ = 0;
};

TEST_F(UMShareManagerTest, PlatformNamesMapToReportCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"sina", "1"}, {"qq", "2"}, {"qzone", "3"}, {"wxtimeline", "4"}, {"wxsession", "5"}, {"tencent", "1"}, {"", "1"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(UMShareManager::reportCodeForSnsName(name), code) << name;
}

TEST_F(UMShareManagerTest, ShareDataFollowsThePlatform) {
    gfx::Bitmap pixels(40, 40);
    pixels.fill(gfx::Color::whiteColor());
    auto picture = gfx::Image::withBitmap(std::move(pixels));
    struct Case {
        const char* sns;
        const char* text;
        bool marked;
    } cases[] = {
        {"wxtimeline", "正文", true}, {"qzone", "正文", true}, {"wxsession", "正文", false},
        {"sina", "正文 https://example.invalid/a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sns);
        manager_->umShare(nullptr, "标题", "正文", picture, c.sns, "https://example.invalid/a", false);
        const auto& data = outside::UMSocialShare::data();
        EXPECT_EQ(data.shareText, c.text);
        EXPECT_EQ(data.title, "标题");
        EXPECT_EQ(data.urlResource, "https://example.invalid/a");
        EXPECT_EQ(data.shareImage != picture, c.marked);
        EXPECT_EQ(manager_->type(), UMShareManager::reportCodeForSnsName(c.sns));
    }
    const auto& platforms = outside::UMSocialShare::data().platforms;
    EXPECT_EQ(platforms.at("wxtimeline").title, "正文");
    EXPECT_EQ(platforms.at("wxsession").title, "标题");
    EXPECT_EQ(platforms.at("wxsession").messageType, 4);
    EXPECT_EQ(platforms.at("qq").messageType, 0);
    EXPECT_EQ(platforms.at("sina").urlResource, "https://example.invalid/a");
}

TEST_F(UMShareManagerTest, QQLinksAfterAShare) {
    const std::string scheme = QVTPPIdentifiers::qqURLScheme();
    const std::string host = QVTPPIdentifiers::qqAuthorizationHost();
    struct Case {
        std::string link;
        bool reported;
        int failures;
    } cases[] = {
        {scheme + "://response_from_qq?source=qq&error=0", true, 0},
        {scheme + "://" + host + "/share/ok", true, 0},
        {scheme + "://" + host + "/share/cancel", false, 1},
        {"quenvar://room/1", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        manager_->setShareHongBao(true);
        manager_->setType("2");
        failureCount_ = 0;
        manager_->getShareToQQMsgWithUrl(base::URL::URLWithString(c.link));
        EXPECT_EQ(manager_->param() != nullptr, c.reported);
        EXPECT_EQ(failureCount_, c.failures);
        manager_->setRoomId(c.link);  // another room: drops what is pending
    }
    // After a share elsewhere an unrelated link is no failure.
    manager_->setType("5");
    failureCount_ = 0;
    manager_->getShareToQQMsgWithUrl(base::URL::URLWithString("quenvar://room/1"));
    EXPECT_EQ(failureCount_, 0);
}

TEST_F(UMShareManagerTest, WithoutARoomConnectionTheReportTriesFiveTimesThenFails) {
    manager_->setShareHongBao(true);
    manager_->setType("5");
    manager_->sendShareSuccessRequest();
    // The report goes out from the next turn, not from inside the share's answer.
    EXPECT_EQ(manager_->reportAttempts(), 0);
    advance(0ms);
    EXPECT_EQ(manager_->reportAttempts(), 1);
    const base::Duration delays[] = {1s, 2s, 4s, 8s};
    int attempts = 1;
    for (auto delay : delays) {
        advance(delay - 1ms);
        EXPECT_EQ(manager_->reportAttempts(), attempts);
        advance(1ms);
        EXPECT_EQ(manager_->reportAttempts(), ++attempts);
    }
    EXPECT_FALSE(manager_->param());
    EXPECT_EQ(failureCount_, 1);
    advance(60s);
    EXPECT_EQ(failureCount_, 1);
    EXPECT_TRUE(manager_->shareHongBao());
}

TEST_F(UMShareManagerTest, GoingLiveSharesAreNeverReported) {
    manager_->setStartShare(true);
    manager_->setType("1");
    manager_->sendShareSuccessRequest();
    EXPECT_FALSE(manager_->param());
    EXPECT_EQ(manager_->reportAttempts(), 0);
}

TEST_F(UMShareManagerTest, ForegroundEntryFailsTheRedPacketThirtySecondsLater) {
    manager_->setShareHongBao(true);
    base::NotificationCenter::defaultCenter().post(base::ApplicationWillEnterForegroundNotification);
    advance(29s);
    EXPECT_EQ(failureCount_, 0);
    advance(1s);
    EXPECT_EQ(failureCount_, 1);
}

} // namespace
