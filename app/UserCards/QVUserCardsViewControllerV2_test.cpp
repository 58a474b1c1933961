// The current card offscreen, on the virtual clock: its presentation, its
// "more" button and menu for each standing of viewer and user, and what the
// follow notifications change.
#include "app/UserCards/QVUserCardsViewControllerV2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/UserCards/QVUCFollowButton.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsViewV2.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

std::shared_ptr<QVUserCards> cardFromSocket(const std::string& json) {
    return QVUserCards::initWithSocketDictionary(base::Json::parse(json).value());
}

class UserCardControllerTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        QVProfile::setCurrentProfile(QVProfile::initWithUserID("10211"));
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        host_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(host_);
        window_->layoutIfNeeded();
    }
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        window_->setHidden(true);
        CoreTestEnvironment::TearDown();
    }
    // A card that asks nothing of a server: its kind is none the socket knows.
    std::shared_ptr<QVUserCardsViewControllerV2> card(const std::string& type, const std::string& user,
                                                      const std::string& anchor = "10001") {
        auto controller = QVUserCardsViewControllerV2::initWithType(type, "20001", user, anchor);
        controller->loadViewIfNeeded();
        return controller;
    }
    void frames(int count) { ui::testing::Finger::wait(clock_, count); }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> host_;
};

TEST_F(UserCardControllerTest, SlidesUpOverTheDimmedRoomAndClosesOnATouchBesideIt) {
    auto controller = card("", "10101");
    int closes = 0;
    controller->clickedCloseBlock = [&](const std::shared_ptr<ui::View>&) { ++closes; };
    host_->presentViewController(controller, true);
    EXPECT_TRUE(host_->view()->isTintDimmed());
    auto cards = controller->cardsView();
    ASSERT_TRUE(cards);
    // It starts below the bottom edge and springs up in 0.25 s.
    EXPECT_GE(cards->presentationState().position.y, 600);
    frames(30);
    EXPECT_EQ(host_->presentedViewController(), controller);
    EXPECT_DOUBLE_EQ(cards->frame().maxY(), 667 - 10);
    EXPECT_DOUBLE_EQ(cards->frame().width(), 355);
    // No card kind: the cover shows the kind's message with its button.
    auto cover = controller->loadingView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->state(), 1u);
    EXPECT_EQ(cover->errorText().value_or(""), "参数异常(type:)");

    ui::testing::Finger finger(*window_, clock_);
    finger.down({cards->frame().midX(), cards->frame().midY()});
    finger.up();
    EXPECT_EQ(closes, 0);
    // The upper half of the avatar stands above the card: it closes too.
    finger.down({cards->frame().midX(), cards->frame().minY() - 20});
    finger.up();
    EXPECT_EQ(closes, 1);

    host_->dismissViewController(true);
    frames(30);
    EXPECT_FALSE(host_->presentedViewController());
    EXPECT_FALSE(host_->view()->isTintDimmed());
}

// Viewer role and rights, the user's role and standing, the room kind ->
// the more button and, where it shows, the menu's titles in order.
TEST_F(UserCardControllerTest, MoreButtonAndMenuFollowTheCardsStanding) {
    struct Case {
        const char* name;
        const char* type;
        const char* user;
        const char* anchor;
        const char* ci;
        bool moreShown;
        std::vector<std::string> titles;
    } cases[] = {
        {"oneself", "ZamLiveCardInfo", "10211", "10001", R"({"u":"10211","or":8,"rs":3})", false, {}},
        {"ghost", "ZamLiveCardInfo", "10241", "10001", R"({"u":"10241","vi":1,"or":2,"rs":15})", false, {}},
        {"super admin on the anchor", "ZamLiveCardInfo", "10001", "10001", R"({"u":"10001","tr":4,"or":2,"rs":0})",
         true, {"强制下麦"}},
        {"super admin with right 8 on the anchor", "ZamLiveCardInfo", "10001", "10001",
         R"({"u":"10001","tr":4,"or":2,"rs":8})", true, {"强制下麦", "全站踢出"}},
        {"administrator on the anchor", "ZamLiveCardInfo", "10001", "10001", R"({"u":"10001","tr":4,"or":8,"rs":3})",
         false, {}},
        {"rights 3 on a banned user", "ZamLiveCardInfo", "10101", "10001", R"({"u":"10101","ib":1,"or":8,"rs":3})", true,
         {"取消禁言", "踢出"}},
        {"rights 7 on a level-1 administrator", "ZamLiveCardInfo", "10101", "10001",
         R"({"u":"10101","im1":1,"ik":1,"or":2,"rs":7})", true, {"设为Lv2管理员", "解除管理员", "禁言", "取消踢出"}},
        {"right 4 in a phone broadcast: nothing to offer", "PeopleLiveCardInfo", "10101", "10004",
         R"({"u":"10101","or":2,"rs":4})", false, {}},
        {"right 4 in a phone broadcast with right 1", "PeopleLiveCardInfo", "10101", "10004",
         R"({"u":"10101","or":2,"rs":5})", true, {"禁言"}},
        {"an ordinary viewer", "ZamLiveCardInfo", "10101", "10001", R"({"u":"10101","or":0,"rs":0})", false, {}},
        {"anyone on a super administrator", "ZamLiveCardInfo", "10261", "10001", R"({"u":"10261","tr":2,"or":2,"rs":15})",
         false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = card(c.type, c.user, c.anchor);
        controller->showCard(cardFromSocket(c.ci));
        EXPECT_EQ(!controller->cardsView()->moreButton()->hidden(), c.moreShown);
        if (c.moreShown) {
            EXPECT_EQ(controller->moreMenuTitles(), c.titles);
        }
        // Oneself and the ghost get no follow or homepage button.
        const bool own = std::string(c.user) == "10211" || std::string(c.ci).find("\"vi\":1") != std::string::npos;
        EXPECT_EQ(controller->cardsView()->mode(), own ? 0u : 1u);
    }
}

TEST_F(UserCardControllerTest, FollowNotificationsChangeOnlyTheirOwnUsersCard) {
    auto controller = card("ZamLiveCardInfo", "10101");
    controller->showCard(cardFromSocket(R"({"u":"10101","n":"看客老王"})"));
    auto follow = controller->cardsView()->followButton();
    ASSERT_FALSE(follow->isFollowed());
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(std::string(kAttentionActorNotification), base::String::make("10102"));
    EXPECT_FALSE(follow->isFollowed());
    center.post(std::string(kAttentionActorNotification), base::String::make("10101"));
    EXPECT_TRUE(follow->isFollowed());
    center.post(std::string(kCancelAttentionActorNotification), base::String::make("10102"));
    EXPECT_TRUE(follow->isFollowed());
    center.post(std::string(kCancelAttentionActorNotification), base::String::make("10101"));
    EXPECT_FALSE(follow->isFollowed());
}

TEST_F(UserCardControllerTest, AnchorsOwnRoomHasNoHomepageButtonAndCentresFollow) {
    auto controller = card("ZamLiveCardInfo", "10101", "10211");
    controller->showCard(cardFromSocket(R"({"u":"10101"})"));
    auto cards = controller->cardsView();
    cards->layoutIfNeeded();
    EXPECT_EQ(cards->mode(), 1u);
    EXPECT_TRUE(cards->homepageButton()->hidden());
    EXPECT_DOUBLE_EQ(cards->followButton()->frame().minX(), 114.75);
}

void cardSheetButtons(const std::shared_ptr<ui::View>& view, std::vector<std::string>& out) {
    if (!view || view->hidden()) return;
    if (std::dynamic_pointer_cast<ui::Button>(view)) out.push_back(view->displayedText());
    for (const auto& sub : view->subviews()) cardSheetButtons(sub, out);
}

std::vector<std::string> cardSheetButtons() {
    std::vector<std::string> out;
    cardSheetButtons(ui::AlertCenter::shared().window(), out);
    return out;
}

// Leaving the card takes its menu down with the cancel button: nothing is chosen.
TEST_F(UserCardControllerTest, LeavingTheCardChoosesNothingFromItsMenu) {
    auto controller = card("ZamLiveCardInfo", "10101");
    host_->presentViewController(controller, false);
    controller->showCard(cardFromSocket(R"({"u":"10101","n":"看客老王","or":8,"rs":3})"));
    controller->moreAction();
    frames(30);
    EXPECT_EQ(cardSheetButtons(), (std::vector<std::string>{"禁言", "踢出", "取消"}));
    host_->dismissViewController(false);
    frames(30);
    EXPECT_TRUE(cardSheetButtons().empty());
}

TEST_F(UserCardControllerTest, HolderRemembersTheCardWeakly) {
    auto controller = card("", "10101");
    setUserCardsViewController(*host_, controller);
    EXPECT_EQ(userCardsViewController(*host_), controller);
    controller.reset();
    EXPECT_FALSE(userCardsViewController(*host_));
}

} // namespace
