// The live-house anchor home page: its geometry, the header's seats, days
// left, ring, tilt, flip timer and purchase, and the action bar's faces.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/LiveHouse/Views/LHomePageView.h"
#include "app/LiveHouse/Views/LiveHouseAchievementView.h"
#include "app/LiveHouse/Views/LiveHouseActionView.h"
#include "app/LiveHouse/Views/LiveHouseActorInfoView.h"
#include "app/LiveHouse/Views/LiveHouseAvatarHelper.h"
#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/QVRankView.h"
#include "app/Room/Guardian/LoyalFansInfoObject.h"
#include "app/Tools/Category/LayerQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

using namespace std::chrono_literals;

namespace {

using anchor_testing::kMe;

LiveHouseActorInfoView::FansList fans(std::size_t count, const std::string& me = {}, std::size_t at = 0) {
    LiveHouseActorInfoView::FansList list;
    for (std::size_t i = 0; i < count; ++i) {
        auto fan = std::make_shared<LoyalFansInfoObject>();
        fan->userId = base::String::make(!me.empty() && i == at ? me : std::to_string(3001 + i));
        fan->nickName = base::String::make("守护者甲乙丙丁" + std::to_string(i));
        fan->faceUrl = base::String::make("");
        fan->endTime = 2595600000;
        list.push_back(fan);
    }
    return list;
}

gfx::Color pixel(const gfx::Image& image, double x, double y) {
    const auto& bitmap = image.bitmap();
    const double scale = image.scale();
    return bitmap.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

} // namespace

class AnchorHome : public anchor_testing::WindowTest {};

TEST_F(AnchorHome, PageGeometry) {
    auto page = LHomePageView::create();
    window_->addSubview(page);
    frames();
    EXPECT_EQ(top(*page->liveHouseActorInfoView()), 15);
    EXPECT_EQ(height(*page->liveHouseActorInfoView()), 317);
    EXPECT_EQ(top(*page->liveHouseAchievementView()), 339);
    EXPECT_EQ(top(*page->backPanel()), 6);
    EXPECT_EQ(bottom(*page->backPanel()), 402);
    EXPECT_EQ(top(*page->rankView()), 409);
    EXPECT_EQ(page->pageScrollView()->contentSize().height, 501);
    for (const auto& label : page->liveHouseAchievementView()->labels()) EXPECT_EQ(label->text(), "----");

    page->setShowSuperFans(false);
    EXPECT_TRUE(page->liveHouseActorInfoView()->fansView()->hidden());
    EXPECT_EQ(height(*page->liveHouseActorInfoView()), 172);
    EXPECT_EQ(top(*page->liveHouseAchievementView()), 202);
    EXPECT_EQ(bottom(*page->backPanel()), 272);
    EXPECT_EQ(top(*page->rankView()), 409);
    page->setShowSuperFans(true);
    EXPECT_EQ(top(*page->liveHouseAchievementView()), 339);
    EXPECT_EQ(bottom(*page->backPanel()), 402);

    page->rankView()->setRankUsers(anchor_testing::givers(12));
    page->setShowSuperFans(true);
    EXPECT_EQ(height(*page->rankView()), 471);
    EXPECT_EQ(page->pageScrollView()->contentSize().height, 886);
    page->removeFromSuperview();
}

TEST_F(AnchorHome, SeatsNamesAndButton) {
    anchor_testing::SignedIn me(kMe);
    auto header = LiveHouseActorInfoView::create();
    for (const auto& name : header->seatNames()) EXPECT_EQ(name->text(), "-----");
    EXPECT_EQ(header->becomeFansBtn()->titleForState(ui::ControlState::Normal).value_or(""), "快来抢占守护位置");
    int placeholders = 0;
    header->placeholderTapAction = [&] { ++placeholders; };
    header->setSuperfans(fans(3));
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(header->seatMarkers()[i]->hidden(), i >= 3) << i;
        EXPECT_EQ(header->seatNames()[i]->text(), i < 3 ? "守护者..." : "虚位以待") << i;
        if (i >= 3) {
            EXPECT_FALSE(header->seatAvatars()[i]->image());
        }
    }
    header->avatarTap(4, {10, 10});
    EXPECT_EQ(placeholders, 1);
    // A tap beside the holder of a seated guardian opens nothing and runs nothing.
    header->avatarTap(1, {1, 71});
    EXPECT_EQ(placeholders, 1);
    header->setSuperfans(fans(3, kMe, 2));
    EXPECT_EQ(header->becomeFansBtn()->titleForState(ui::ControlState::Normal).value_or(""), "延长我的守护");
}

// Each level badge is as wide as its picture at the badge height; the two sit
// side by side on the card's face without covering each other.
TEST(AnchorHeader, LevelBadgesHoldTheirWholePictures) {
    struct Case {
        std::int64_t anchorLevel, userLevel;
    } cases[] = {{10, 10}, {31, 47}, {10, 0}, {0, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchorLevel) + "/" + std::to_string(c.userLevel));
        auto header = LiveHouseActorInfoView::create();
        header->setActorLevel(c.anchorLevel);
        header->setUserLevel(c.userLevel);
        const double face = header->actorLevelView()->superview()->bounds().width();
        std::vector<gfx::Rect> shown;
        for (const auto& badge : {header->actorLevelView(), header->userLevelView()}) {
            auto image = badge->image();
            if (!image) continue;
            const gfx::Rect frame = badge->frame();
            const double drawnHeight = std::min(frame.height(), image->size().height);
            EXPECT_GE(frame.width() + 1e-9, image->size().width * drawnHeight / image->size().height);
            EXPECT_GE(frame.minX(), 0);
            EXPECT_LE(frame.maxX(), face);
            shown.push_back(frame);
        }
        ASSERT_EQ(shown.size(), static_cast<std::size_t>((c.anchorLevel > 0) + (c.userLevel > 0)));
        if (shown.size() == 2) {
            EXPECT_GE(shown[1].minX(), shown[0].maxX());
        }
    }
}

TEST(AnchorHeader, DaysLeftTitles) {
    EXPECT_EQ(anchor_look::expiryTitle(2595600000), "还有31天到期");
    EXPECT_EQ(anchor_look::expiryTitle(7200000), "即将到期");
    EXPECT_EQ(anchor_look::expiryTitle(10800000), "还有1天到期");
}

TEST(AnchorHeader, RingsByGender) {
    auto header = LiveHouseActorInfoView::create();
    struct Case {
        std::int64_t gender;
        bool ring;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        header->setActorGender(c.gender);
        EXPECT_EQ(static_cast<bool>(header->ringView()->image()), c.ring) << c.gender;
    }
    // Left end of the ring: blue for 0, red for 1; its middle is clear.
    auto blue = LiveHouseAvatarHelper::imageForGender(0, 64);
    auto red = LiveHouseAvatarHelper::imageForGender(1, 64);
    const auto leftBlue = pixel(*blue, 0.3, 31.75), leftRed = pixel(*red, 0.3, 31.75);
    EXPECT_GT(leftBlue.alpha, 0);
    EXPECT_GT(leftBlue.blue, leftBlue.red);
    EXPECT_GT(leftRed.red, leftRed.blue);
    EXPECT_EQ(pixel(*blue, 32, 32).alpha, 0);
}

TEST_F(AnchorHome, TiltTurnsSeatedAvatarsOnly) {
    EXPECT_EQ(LiveHouseActorInfoView::tiltAngle(0.01, 0.02), 0);
    EXPECT_EQ(LiveHouseActorInfoView::tiltAngle(0, -1), 0);
    auto header = LiveHouseActorInfoView::create();
    window_->addSubview(header);
    header->setSuperfans(fans(3));
    header->motionHandle(1, 0);
    frames(300ms);
    const auto turned = gfx::AffineTransform::rotation(-std::numbers::pi / 2);
    for (std::size_t i = 0; i < 8; ++i) {
        const auto t = header->seatAvatars()[i]->transform();
        if (i < 3) {
            EXPECT_NEAR(t.b, turned.b, 1e-9) << i;
        } else {
            EXPECT_TRUE(t.isIdentity()) << i;
        }
    }
    EXPECT_NEAR(header->actorAvatarView()->transform().b, turned.b, 1e-9);
    header->motionHandle(0.01, 0.01);
    frames(300ms);
    EXPECT_NEAR(header->seatAvatars()[0]->transform().b, 0, 1e-9);
    header->removeFromSuperview();
}

TEST_F(AnchorHome, FlipTimerReArmsOnATap) {
    auto header = LiveHouseActorInfoView::create();
    window_->addSubview(header);
    header->startFlip();
    frames(9s);
    EXPECT_FALSE(header->showsBack());
    header->flip();  // a tap flips at once and restarts the ten seconds
    frames(1s);
    EXPECT_TRUE(header->showsBack());
    frames(8s);
    EXPECT_TRUE(header->showsBack());
    frames(1500ms);
    EXPECT_FALSE(header->showsBack());
    header->stopFlip();
    frames(11s);
    EXPECT_FALSE(header->showsBack());
    header->removeFromSuperview();
}

TEST_F(AnchorHome, PurchaseArrivalFollowsThePlatformsList) {
    anchor_testing::SignedIn me(kMe);
    auto header = LiveHouseActorInfoView::create();
    window_->addSubview(header);
    header->setSuperfans(fans(7));
    header->buySuccess();
    // Not in the list yet: nothing is invented.
    EXPECT_EQ(header->superfans()->size(), 7u);
    EXPECT_FALSE(header->seatViews()[6]->hasAnimations());
    header->setSuperfans(fans(8, kMe, 7));
    header->buySuccess();
    EXPECT_TRUE(header->seatViews()[7]->hasAnimations());
    EXPECT_EQ((*header->superfans())[7]->endTime, 2595600000);
    frames(400ms);
    EXPECT_DOUBLE_EQ(header->seatViews()[7]->alpha(), 1);
    EXPECT_DOUBLE_EQ(LayerQVAdd::transformScale(*header->seatViews()[7]), 1);
    EXPECT_EQ(header->becomeFansBtn()->titleForState(ui::ControlState::Normal).value_or(""), "延长我的守护");
    header->removeFromSuperview();
}

TEST(AnchorActionBar, FacesOutlineAndSolid) {
    auto outline = LiveHouseActionView::imgForIcon("live_icon_red", "进入Ta的频道", {157, 32}, false);
    auto solid = LiveHouseActionView::imgForIcon("present_icon_white", "送礼", {157, 32}, true);
    ASSERT_TRUE(outline && solid);
    // Inside the frame: white-filled on the solid face, clear on the outline.
    const auto inner = pixel(*solid, 4, 4);
    EXPECT_GT(inner.alpha, 0.9);
    EXPECT_GT(inner.red, inner.green);
    EXPECT_EQ(pixel(*outline, 4, 4).alpha, 0);
    EXPECT_GT(pixel(*outline, 1, 16).alpha, 0.3);  // the stroked edge
}
