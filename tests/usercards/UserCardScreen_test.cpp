// The current card against the stand-in, offscreen: replies in real time,
// animations on the virtual clock. A ban chosen from the menu reaches the
// server and comes back as the refetched menu; follow and block change the
// server's lists and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/QVCore/QVProfile.h"
#include "app/UserCards/QVUCBlockButton.h"
#include "app/UserCards/QVUCFollowButton.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsButtons.h"
#include "app/UserCards/QVUserCardsView.h"
#include "app/UserCards/QVUserCardsViewController.h"
#include "app/UserCards/QVUserCardsViewControllerV2.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/UserCards/QVUserCardsViewV2.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/usercards/UserCardsTesting.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::StandInRoomTest;

class UserCardScreen : public StandInRoomTest {
protected:
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        if (window_) window_->setHidden(true);
        room_actions_testing::leaveRoom();
        StandInRoomTest::TearDown();
    }
    // Signs in, enters the room and presents the card of `user`.
    std::shared_ptr<QVUserCardsViewControllerV2> open(const std::string& viewer, const std::string& user) {
        session_->signInAs(viewer);
        EXPECT_TRUE(room_actions_testing::enterRoom("20001", 0));
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        host_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(host_);
        auto card = QVUserCardsViewControllerV2::initWithType("ZamLiveCardInfo", "20001", user, "10001");
        host_->presentViewController(card, true);
        EXPECT_TRUE(waitFor([&] { return card->user() && !card->loadingView(); }));
        settle();
        return card;
    }
    bool waitFor(const std::function<bool()>& done) {
        return testing_support::runUntil([&] {
            clock_.advance(16ms);
            return done();
        });
    }
    void settle() { room_actions_testing::runFrames(clock_, 400ms); }
    void tap(const std::string& text) { room_actions_testing::tapAlertButton(clock_, text); }
    static std::vector<std::string> sheet() { return room_actions_testing::alertButtonTitles(); }
    void press(const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        settle();
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> host_;
};

TEST_F(UserCardScreen, ABanChosenFromTheMenuComesBackAsTheRefetchedMenu) {
    auto card = open("10211", "10101");
    room_actions_testing::control(*session_, "status?rid=20001&uid=10101&ban=0");
    auto view = card->cardsView();
    EXPECT_EQ(view->nameLabel()->text(), "看客老王");
    EXPECT_FALSE(view->moreButton()->hidden());
    EXPECT_EQ(card->moreMenuTitles(), (std::vector<std::string>{"禁言", "踢出"}));
    const auto recorded = usercards_testing::actions(*session_).size();

    press(view->moreButton());
    EXPECT_EQ(sheet(), (std::vector<std::string>{"禁言", "踢出", "取消"}));
    tap("禁言");
    EXPECT_EQ(sheet(), (std::vector<std::string>{"10分钟", "30分钟", "1小时", "1天", "取消"}));
    // "取消" sends nothing.
    tap("取消");
    testing_support::runUntil([] { return false; }, 200ms);
    EXPECT_EQ(usercards_testing::actions(*session_).size(), recorded);

    press(view->moreButton());
    tap("禁言");
    tap("1小时");
    ASSERT_TRUE(waitFor([&] { return usercards_testing::status(*session_, "10101", "20001", "ban") == 1; }));
    EXPECT_EQ(usercards_testing::actions(*session_).back(), "ZamLiveCardBan 10101 3600");
    ASSERT_TRUE(waitFor([&] { return card->user() && card->user()->isBanSpeak; }));
    EXPECT_EQ(card->moreMenuTitles(), (std::vector<std::string>{"取消禁言", "踢出"}));
    room_actions_testing::control(*session_, "status?rid=20001&uid=10101&ban=0");
}

TEST_F(UserCardScreen, FollowAndBlockChangeTheServersListsAndTheButtons) {
    auto card = open("10231", "10101");
    auto view = card->cardsView();
    // An ordinary viewer: no more button, both buttons of another user.
    EXPECT_TRUE(view->moreButton()->hidden());
    EXPECT_EQ(view->mode(), 1u);
    auto has = [](const std::vector<std::int64_t>& list, std::int64_t id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    ASSERT_FALSE(view->followButton()->isFollowed());
    press(view->followButton());
    ASSERT_TRUE(waitFor([&] { return view->followButton()->isFollowed(); }));
    EXPECT_TRUE(has(usercards_testing::follows(*session_, "10231"), 10101));
    view->followButton()->layoutIfNeeded();
    EXPECT_EQ(view->followButton()->currentTitle(), "已关注");

    // Blocking asks first; the server drops the follow, and so does the button.
    press(view->blockButton());
    tap("拉黑");
    ASSERT_TRUE(waitFor([&] { return view->blockButton()->isBlocking(); }));
    EXPECT_TRUE(has(usercards_testing::blocks(*session_, "10231"), 10101));
    EXPECT_FALSE(has(usercards_testing::follows(*session_, "10231"), 10101));
    EXPECT_FALSE(view->followButton()->isFollowed());

    // Unblocking asks nothing.
    press(view->blockButton());
    ASSERT_TRUE(waitFor([&] { return !view->blockButton()->isBlocking(); }));
    EXPECT_FALSE(has(usercards_testing::blocks(*session_, "10231"), 10101));
}

TEST_F(UserCardScreen, ALiveHouseCardLoadsOverHttp) {
    session_->signInAs("10231");
    window_ = ui::Window::create({0, 0, 375, 667});
    window_->makeKeyAndVisible();
    host_ = std::make_shared<ui::ViewController>();
    window_->setRootViewController(host_);
    auto card = QVUserCardsViewControllerV2::initWithType("RMRoomTypeLiveHouse", "30001", "10232", "10201");
    host_->presentViewController(card, true);
    ASSERT_TRUE(waitFor([&] { return card->user() && !card->loadingView(); }));
    EXPECT_EQ(card->cardsView()->nameLabel()->text(), "观众乙");
    EXPECT_EQ(card->cardsView()->mode(), 1u);
}

// The older card's unfollow question: "取消" is its cancel button, and a
// dismissal from outside (the navigator's clean-up) never unfollows.
TEST_F(UserCardScreen, OlderCardUnfollowsOnlyOnItsOwnButton) {
    session_->signInAs("10231");
    ASSERT_TRUE(run([](auto done, auto failed) {
                    LiveHouseRequestManager::sendAttention("10232", done, failed);
                    return true;
                }).succeeded);
    window_ = ui::Window::create({0, 0, 375, 667});
    window_->makeKeyAndVisible();
    host_ = std::make_shared<ui::ViewController>();
    window_->setRootViewController(host_);
    auto card = QVUserCardsViewController::initWithUserID("10232", "", "20001", "quenvar://room/20001?isLiveHouse=0");
    host_->presentViewController(card, true);
    ASSERT_TRUE(waitFor([&] { return card->userCard()->userName && !card->contentView()->loadingView(); }));
    auto has = [&](std::int64_t id) {
        auto list = usercards_testing::follows(*session_, "10231");
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    ASSERT_TRUE(has(10232));
    auto follow = card->contentView()->followButton();
    ASSERT_TRUE(follow->isFollowed());
    press(follow);
    EXPECT_EQ(sheet(), (std::vector<std::string>{"取消", "不再关注"}));
    // Taken down from outside, as before a push is handled.
    ui::AlertCenter::shared().reset();
    settle();
    press(follow);
    tap("取消");
    testing_support::runUntil([] { return false; }, 300ms);
    EXPECT_TRUE(has(10232));
    // An unfollow that meets a count of 0 leaves it at 0.
    card->userCard()->followingTotality = 0;
    press(follow);
    tap("不再关注");
    ASSERT_TRUE(waitFor([&] { return !follow->isFollowed(); }));
    EXPECT_FALSE(has(10232));
    EXPECT_EQ(card->userCard()->followingTotality, 0u);
}

} // namespace
