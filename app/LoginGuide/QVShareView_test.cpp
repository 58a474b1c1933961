#include "app/LoginGuide/QVShareView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/LoginGuide/ImageAudioIcon.h"
#include "app/LoginGuide/UMShareManager.h"
#include "platform/base/DeviceSettings.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/UMSocialShare.h"
#include "platform/outside/WXApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

class QVShareViewTest : public ::testing::Test {
protected:
    void SetUp() override { window_ = ui::Window::create(ui::Screen::main().bounds()); }
    void TearDown() override { base::DeviceSettings::shared().removeSetting(outside::kWeChatInstalledSetting); }
    static void setWechatInstalled(bool installed) {
        base::DeviceSettings::shared().setSetting(outside::kWeChatInstalledSetting, installed ? "1" : "0");
    }
    // The panel in a window, which builds its items.
    std::shared_ptr<QVShareView> panelInWindow() {
        auto panel = QVShareView::create();
        window_->addSubview(panel);
        return panel;
    }
    std::shared_ptr<ui::Window> window_;
};

TEST_F(QVShareViewTest, ItemsInRowsOfFourWithWechatAndOneRowWithout) {
    struct Case {
        bool wechat;
        double height;
        std::vector<std::string> captions;
        std::vector<std::int64_t> tags;
    };
    const std::vector<Case> cases = {
        {true, 230, {"新浪微博", "QQ好友", "QQ空间", "朋友圈", "微信好友", "复制链接"}, {0, 1, 2, 3, 4, 5}},
        {false, 148, {"新浪微博", "QQ好友", "QQ空间", "复制链接"}, {0, 1, 2, 5}},
    };
    const double width = ui::Screen::main().bounds().width();
    const double gap = (width - 12 - 12 - 200) / 5;
    for (const auto& c : cases) {
        setWechatInstalled(c.wechat);
        auto panel = panelInWindow();
        EXPECT_DOUBLE_EQ(panel->viewHeight(), c.height);
        EXPECT_DOUBLE_EQ(panel->frame().height(), c.height);
        ASSERT_EQ(panel->itemButtons().size(), c.captions.size());
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            const int column = static_cast<int>(i % 4) + 1;
            const double x = 12 + 50 * (column - 1) + column * gap;
            const double y = 18 + 82 * static_cast<double>(i / 4);
            EXPECT_EQ(panel->itemButtons()[i]->frame(), (gfx::Rect{x, y, 50, 50})) << i;
            EXPECT_EQ(panel->itemButtons()[i]->tag(), c.tags[i]);
            EXPECT_EQ(panel->itemLabels()[i]->text(), c.captions[i]);
            EXPECT_EQ(panel->itemLabels()[i]->frame(), (gfx::Rect{x, y + 56, 50, 12}));
            EXPECT_TRUE(panel->itemButtons()[i]->animationForKey(QVShareView::kShakeAnimationKey));
        }
        EXPECT_EQ(panel->cancelBtn()->frame(), (gfx::Rect{0, c.height - 44, width, 44}));
        EXPECT_EQ(panel->cancelBtn()->tag(), QVShareView::Cancel);
        EXPECT_TRUE(panel->hintLabel()->hidden());
        panel->removeFromSuperview();
    }
}

TEST_F(QVShareViewTest, RedPacketHintMovesEveryItemDownOnceAndGoesAway) {
    setWechatInstalled(true);
    auto panel = QVShareView::create();
    panel->setGrabHongBao(true);
    window_->addSubview(panel);
    EXPECT_DOUBLE_EQ(panel->frame().height(), 230 + 34);
    EXPECT_FALSE(panel->hintLabel()->hidden());
    EXPECT_DOUBLE_EQ(panel->hintLabel()->frame().minY(), 18);
    EXPECT_EQ(panel->hintLabel()->text(), "分享本场直播一次,即可领取红包!");
    EXPECT_DOUBLE_EQ(panel->itemButtons()[0]->frame().minY(), 18 + 34);
    EXPECT_DOUBLE_EQ(panel->cancelBtn()->frame().minY(), 230 - 44 + 34);
    // Entering a window again builds again without growing twice.
    panel->removeFromSuperview();
    window_->addSubview(panel);
    EXPECT_DOUBLE_EQ(panel->frame().height(), 230 + 34);
    EXPECT_DOUBLE_EQ(panel->itemButtons()[0]->frame().minY(), 18 + 34);

    panel->setGrabHongBao(false);
    panel->removeFromSuperview();
    EXPECT_DOUBLE_EQ(panel->frame().height(), 230);
    EXPECT_TRUE(panel->hintLabel()->hidden());
    EXPECT_FALSE(panel->isAddTop());
}

TEST_F(QVShareViewTest, RoomModeCancelRunsBothBlocksOnceAndLaterTapsArePlain) {
    setWechatInstalled(true);
    auto panel = panelInWindow();
    std::vector<std::string> calls;
    std::vector<std::pair<std::int64_t, std::string>> shares;
    panel->setIsRoom(true);
    panel->setCloseBlock([&] { calls.push_back("close"); });
    panel->setTapCloseButtonBlock([&] { calls.push_back("tapClose"); });
    panel->setShareTypeBlock([&](std::int64_t tag) { calls.push_back("type " + std::to_string(tag)); });
    panel->setRoomShareHandler([&](QVShareView&, const std::string& sns) { shares.emplace_back(0, sns); });
    panel->cancelBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "tapClose"}));
    EXPECT_TRUE(shares.empty());
    EXPECT_FALSE(panel->isRoom());
    panel->itemButtons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(calls.back(), "type 1") << "plain mode after the room act";

    panel->setIsRoom(true);
    panel->itemButtons()[3]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].second, "wxtimeline");
    EXPECT_EQ(calls.back(), "close");

    panel->setIsRoom(true);
    panel->setShareUrl("https://example.invalid/live/7");
    panel->itemButtons()[5]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(ui::Pasteboard::general().string(), "https://example.invalid/live/7");
    EXPECT_EQ(shares.size(), 1u);

    panel->tapOn();
    EXPECT_EQ(calls.back(), "type 6");
}

TEST_F(QVShareViewTest, RoomModeHandsTheRoomAndRedPacketFlagToTheShareManager) {
    outside::Simulator::configure("", "");  // the other app never answers
    auto manager = UMShareManager::shareManager();
    manager->resetForTesting();
    setWechatInstalled(true);
    auto panel = panelInWindow();
    panel->setTextAndTitleAndUrlAndImageAndVC("快来看", "直播", "https://example.invalid/live/9", nullptr, nullptr);
    panel->setRoomId("9");
    panel->setRmType(8);
    panel->setGrabHongBao(true);
    panel->setIsRoom(true);
    panel->itemButtons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(manager->roomId(), "9");
    EXPECT_EQ(manager->roomType(), 8u);
    EXPECT_TRUE(manager->shareHongBao());
    EXPECT_EQ(manager->type(), "2");
    EXPECT_FALSE(manager->startShare());
    EXPECT_EQ(outside::UMSocialShare::data().platforms.at("qq").url, "https://example.invalid/live/9");
    manager->resetForTesting();
}

// A window shown once and hidden since (a HUD's) is still the last of the
// application's: the panel goes over the dimming in the key window.
TEST_F(QVShareViewTest, ShownPanelSitsInTheKeyWindowOverItsDimming) {
    window_->makeKeyAndVisible();
    auto passing = ui::Window::create(ui::Screen::main().bounds());
    passing->makeKeyAndVisible();
    passing->setHidden(true);
    window_->makeKeyWindow();
    ASSERT_EQ(ui::Window::lastWindow(), passing);
    auto panel = QVShareView::create();
    panel->show();
    EXPECT_EQ(panel->superview(), window_);
    EXPECT_TRUE(passing->subviews().empty());
    panel->removeFromSuperview();
    window_->setHidden(true);
}

TEST_F(QVShareViewTest, PlayMarkIsAGreyRingAndATriangleAtTheCentre) {
    gfx::Bitmap white(100, 80);
    white.fill(gfx::Color::whiteColor());
    auto marked = bringAutoIconImage(*gfx::Image::withBitmap(std::move(white)));
    ASSERT_TRUE(marked);
    const gfx::Bitmap& pixels = marked->bitmap();
    ASSERT_EQ(pixels.size(), (gfx::Size{100, 80}));
    auto grey = [&](int x, int y) { return pixels.pixel(x, y).red < 0.9; };
    EXPECT_TRUE(grey(50 + 15, 40)) << "the ring, right";
    EXPECT_TRUE(grey(50, 40 - 15)) << "the ring, top";
    EXPECT_TRUE(grey(52, 40)) << "the triangle's body";
    EXPECT_FALSE(grey(50, 40 - 8)) << "between triangle and ring";
    EXPECT_FALSE(grey(5, 5)) << "the picture elsewhere";
    EXPECT_NEAR(pixels.pixel(50 + 15, 40).red, 2.0 / 3, 0.15);
}

}  // namespace
