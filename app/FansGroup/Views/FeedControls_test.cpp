// The action bar under a post, the lollipop sponsor control on the virtual
// clock, the choice panel and the time header.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVFGFeedTimeHeader.h"
#include "app/FansGroup/Views/QVLollipopChoiceView.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;
using ui::testing::Finger;

bool showsText(const ui::View& view, const std::string& text) {
    if (view.hidden() || view.alpha() < 0.01) return false;
    if (view.displayedText() == text) return true;
    for (const auto& sub : view.subviews())
        if (showsText(*sub, text)) return true;
    return false;
}

// A 320-point phone with a signed-in viewer, the virtual clock and a window.
class FeedScene {
public:
    explicit FeedScene(bool tipSeen = true)
        : oldWidth_(base::DeviceSettings::shared().screenWidth()),
          oldHeight_(base::DeviceSettings::shared().screenHeight()) {
        base::DeviceSettings::shared().setScreenSize(320, 568);
        QVLollipopSendControl::resetForTesting();
        ui::AlertCenter::shared().reset();
        if (tipSeen) base::UserDefaults::standard().setBool(true, QVLollipopSendControl::kTipShownKey);
        window = ui::Window::create({0, 0, 320, 568});
        window->makeKeyAndVisible();
        host = ui::View::create(window->bounds());
        window->setRootView(host);
        auto profile = QVProfile::initWithUserID(base::String::make("10231"));
        profile->isLogged = true;
        QVProfile::setCurrentProfile(profile);
        QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    }
    ~FeedScene() {
        run(2s);
        QVLollipopSendControl::resetForTesting();
        ui::AlertCenter::shared().reset();
        window->setHidden(true);
        QVApp::sharedApp().setCurrentUser(nullptr);
        QVProfile::setCurrentProfile(nullptr);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }
    FeedScene(const FeedScene&) = delete;
    FeedScene& operator=(const FeedScene&) = delete;

    void setCoins(std::int64_t coins) { QVApp::sharedApp().currentUser()->setCoins(coins); }

    // One display frame; the counting frames are decoded first so that the
    // animation keeps to the clock however busy the machine is.
    void frame() {
        if (auto counting = QVLollipopSendControl::countingView()) counting->waitUntilDecodesFinish();
        clock.advance(Finger::kFrame);
    }
    void run(std::chrono::milliseconds time) {
        const auto frames = time / Finger::kFrame + 1;
        for (int i = 0; i < frames; ++i) frame();
    }
    // Frames until the counting animation shows `index` (false when it never does).
    bool runUntilCountingFrame(std::uint64_t index) {
        for (int i = 0; i < 60 * 8; ++i) {
            auto counting = QVLollipopSendControl::countingView();
            if (counting && counting->curIndex() == index && counting->superview()) return true;
            frame();
        }
        return false;
    }

    base::testing::ScopedDataRoot root;
    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;

private:
    double oldWidth_;
    double oldHeight_;
};

// The scene with a sponsor control where the toolbar puts it.
class LollipopScene : public FeedScene {
public:
    explicit LollipopScene(bool tipSeen = true) : FeedScene(tipSeen), finger(*window, clock) {
        control = QVLollipopSendControl::create({213, 500, 107, 38});
        control->setDidChoice([this](std::uint64_t count, bool isBreak) {
            counts.push_back(count);
            EXPECT_FALSE(isBreak);
        });
        host->addSubview(control);
    }
    gfx::Point at() const { return {266, 519}; }
    void tap() {
        finger.down(at());
        frame();
        finger.up();
    }
    bool alertShown() const {
        auto current = ui::AlertCenter::shared().current();
        return current && current->content.title == "剩余星币不足，100星币/棒棒糖";
    }

    Finger finger;
    std::shared_ptr<QVLollipopSendControl> control;
    std::vector<std::uint64_t> counts;
};

// ---- the action bar

TEST(FGActionBar, ShowsCountsOrWords) {
    FeedScene scene;
    auto bar = QVFGFeedActionView::create();
    struct Case {
        std::uint64_t count;
        std::string like, comment, reward;
    };
    for (const Case& c : {Case{0, "喜欢", "评论", "赞助"}, Case{7, "7", "7", "7"}, Case{9999, "9999", "9999", "9999"},
                          Case{12000, "1.2万", "1.2万", "1.2万"}}) {
        bar->setLikeCount(c.count);
        bar->setCommentCount(c.count);
        bar->setRewardCount(c.count);
        EXPECT_EQ(bar->likeButton()->displayedText(), c.like) << c.count;
        EXPECT_EQ(bar->commentButton()->displayedText(), c.comment) << c.count;
        EXPECT_EQ(bar->rewardButton()->displayedText(), c.reward) << c.count;
    }

    // An equal value draws nothing; a new like swaps the icon.
    const auto drawn = bar->drawCount();
    const auto notLiked = bar->likeButton()->imageForState(ui::ControlState::Normal);
    bar->setLikeCount(12000);
    bar->setIsLike(false);
    EXPECT_EQ(bar->drawCount(), drawn);
    bar->setIsLike(true);
    EXPECT_EQ(bar->drawCount(), drawn + 1);
    EXPECT_NE(bar->likeButton()->imageForState(ui::ControlState::Normal), notLiked);
    EXPECT_EQ(bar->likeButton()->displayedText(), "1.2万");
}

TEST(FGActionBar, ThreeColumnsOrTwo) {
    FeedScene scene;
    auto bar = QVFGFeedActionView::create();
    scene.host->addSubview(bar);
    ASSERT_EQ(bar->frame().size, (gfx::Size{320, 38}));
    auto expectThree = [&](double w) {
        const double third = std::ceil(w / 3);
        EXPECT_EQ(bar->likeButton()->frame(), (gfx::Rect{0, 0, third, 38}));
        EXPECT_EQ(bar->commentButton()->frame(), (gfx::Rect{std::floor(w / 3), 0, third, 38}));
        EXPECT_EQ(bar->rewardButton()->frame(), (gfx::Rect{std::floor(2 * w / 3), 0, third, 38}));
        EXPECT_EQ(bar->firstSeparator()->frame().minX(), std::floor(w / 3));
        EXPECT_EQ(bar->secondSeparator()->frame().minX(), std::floor(2 * w / 3));
        EXPECT_FALSE(bar->rewardButton()->hidden());
        EXPECT_FALSE(bar->rewardControl()->hidden());
        EXPECT_FALSE(bar->secondSeparator()->hidden());
        EXPECT_EQ(bar->rewardControl()->frame(), bar->rewardButton()->frame());
    };
    expectThree(320);
    EXPECT_EQ(bar->commentButton()->frame().minX(), 106);
    EXPECT_EQ(bar->rewardButton()->frame().minX(), 213);
    EXPECT_EQ(bar->likeButton()->frame().width(), 107);

    bar->setAllowReward(false);
    EXPECT_TRUE(bar->rewardButton()->hidden());
    EXPECT_TRUE(bar->rewardControl()->hidden());
    EXPECT_TRUE(bar->secondSeparator()->hidden());
    EXPECT_EQ(bar->likeButton()->frame(), (gfx::Rect{0, 0, 160, 38}));
    EXPECT_EQ(bar->commentButton()->frame(), (gfx::Rect{160, 0, 160, 38}));
    EXPECT_EQ(bar->firstSeparator()->frame().minX(), 160);

    bar->setAllowReward(true);
    expectThree(320);

    // Another width lays the buttons out for it at the next layout.
    bar->setFrame({0, 0, 375, 38});
    bar->layoutIfNeeded();
    expectThree(375);
}

TEST(FGActionBar, SeparatorFadesOutAtBothEnds) {
    FeedScene scene;
    auto line = QVFGFeedActionView::vLineImage();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->size().height, 38);
    EXPECT_EQ(line, QVFGFeedActionView::vLineImage());
    // Clear outside 20 %...80 % of the height, darkest (alpha 0.2) in the middle.
    auto alphaAt = [&](double y) {
        auto color = ImageQVAdd::colorAtPoint(*line, {0, y});
        return color ? color->alpha : -1.0;
    };
    EXPECT_NEAR(alphaAt(2), 0, 0.01);
    EXPECT_NEAR(alphaAt(19), 0.2, 0.02);
    EXPECT_NEAR(alphaAt(36), 0, 0.01);
    EXPECT_LT(alphaAt(12), alphaAt(17));
}

// ---- the lollipop control

TEST(FGLollipop, TooFewCoinsAlwaysAskToRecharge) {
    LollipopScene scene;
    scene.setCoins(99);
    scene.tap();
    EXPECT_TRUE(scene.alertShown());
    ui::AlertCenter::shared().reset();
    scene.finger.down(scene.at());
    scene.run(1s);
    scene.finger.up();
    EXPECT_TRUE(scene.alertShown());
    EXPECT_FALSE(QVLollipopSendControl::countingView());
    EXPECT_TRUE(scene.counts.empty());

    // "去充值" pushes the recharge screen on the current tab's navigation.
    auto navigator = std::make_shared<QVAppNavigator>();
    auto navigation = ui::NavigationController::create(std::make_shared<ui::ViewController>());
    navigator->setCurrentContentNav(navigation);
    QVApp::sharedApp().setNavigator(navigator);
    auto alert = ui::AlertCenter::shared().current();
    ASSERT_EQ(alert->content.buttons.size(), 2u);
    EXPECT_EQ(alert->content.buttons[0].title, "取消");
    EXPECT_EQ(alert->content.buttons[1].title, "去充值");
    alert->content.tapped(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<InAppPurchasesViewController>(navigation->topViewController()));
    QVApp::sharedApp().setNavigator(nullptr);
}

TEST(FGLollipop, OneLollipopOfCoinsTapsOneAndAHoldStopsAtTheHUD) {
    LollipopScene scene;
    scene.setCoins(100);
    scene.tap();
    EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{1});
    ASSERT_TRUE(QVLollipopSendControl::popView());
    EXPECT_EQ(QVLollipopSendControl::popView()->superview(), scene.window);

    scene.counts.clear();
    scene.run(2s);
    scene.finger.down(scene.at());
    ASSERT_TRUE(scene.runUntilCountingFrame(1));
    EXPECT_TRUE(showsText(*scene.window, "余额不足，只能赠送1棒棒糖！"));
    scene.run(200ms);
    scene.finger.up();
    EXPECT_TRUE(scene.counts.empty());
    EXPECT_FALSE(scene.alertShown());
}

TEST(FGLollipop, AHoldReportsTheCountOfItsFrame) {
    struct Case {
        std::uint64_t releaseFrame;
        std::uint64_t count;
    };
    for (const Case& c : {Case{0, 1}, Case{20, 20}, Case{25, 50}, Case{39, 90}}) {
        LollipopScene scene;
        scene.setCoins(20000);
        scene.finger.down(scene.at());
        ASSERT_TRUE(scene.runUntilCountingFrame(c.releaseFrame)) << c.releaseFrame;
        EXPECT_TRUE(scene.counts.empty());
        scene.finger.up();
        EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{c.count}) << c.releaseFrame;
    }
}

TEST(FGLollipop, FrameFortyOneReportsAHundredWithoutLifting) {
    LollipopScene scene;
    scene.setCoins(20000);
    scene.finger.down(scene.at());
    ASSERT_TRUE(scene.runUntilCountingFrame(40));
    EXPECT_TRUE(scene.counts.empty());
    ASSERT_TRUE(scene.runUntilCountingFrame(41));
    EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{100});
    scene.run(500ms);
    scene.finger.up();
    EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{100});
}

TEST(FGLollipop, EarlyReleasesGiveOne) {
    for (auto hold : {200ms, 350ms}) {
        LollipopScene scene;
        scene.setCoins(20000);
        scene.finger.down(scene.at());
        const auto start = scene.clock.now();
        while (scene.clock.now() - start < hold) scene.frame();
        const bool counting = QVLollipopSendControl::countingView() != nullptr;
        EXPECT_EQ(counting, hold > 300ms) << hold.count();
        scene.finger.up();
        EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{1}) << hold.count();
        // A quick tap pops one lollipop; a release while counting fades the count instead.
        EXPECT_EQ(QVLollipopSendControl::popView() != nullptr, hold < 300ms) << hold.count();
    }
}

TEST(FGLollipop, ACancelledTouchReportsNothing) {
    LollipopScene scene;
    scene.setCoins(20000);
    scene.finger.down(scene.at());
    ASSERT_TRUE(scene.runUntilCountingFrame(5));
    scene.window->cancelAllTouches();
    EXPECT_FALSE(QVLollipopSendControl::countingView());
    scene.run(6s);
    EXPECT_TRUE(scene.counts.empty());
    EXPECT_FALSE(scene.alertShown());
}

TEST(FGLollipop, TheTipShowsOncePerInstall) {
    LollipopScene scene(false);
    scene.setCoins(20000);
    scene.tap();
    auto tip = QVLollipopSendControl::tipView();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->superview(), scene.window);
    EXPECT_EQ(tip->frame(), scene.window->bounds());
    EXPECT_TRUE(scene.counts.empty());

    // Dismissed by a tap, remembered, and the next touch sponsors.
    scene.finger.down({160, 100});
    scene.finger.up();
    scene.run(1s);
    EXPECT_FALSE(tip->superview());
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(QVLollipopSendControl::kTipShownKey));
    scene.run(500ms);
    scene.tap();
    EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{1});

    // A later run of the app reads the stored answer.
    QVLollipopSendControl::resetForTesting();
    scene.run(2s);
    scene.tap();
    EXPECT_FALSE(QVLollipopSendControl::tipView());
    EXPECT_EQ(scene.counts, (std::vector<std::uint64_t>{1, 1}));
}

TEST(FGLollipop, CountOfEachFrame) {
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> table = {
        {0, 1},   {19, 20}, {20, 20}, {21, 30}, {22, 30}, {23, 40}, {24, 40}, {25, 50}, {27, 50},
        {28, 60}, {30, 60}, {31, 80}, {36, 80}, {37, 90}, {39, 90}, {40, 100}, {59, 100}};
    for (const auto& [index, count] : table) EXPECT_EQ(QVLollipopSendControl::getCountFromFrameIndex(index), count) << index;
}

TEST(FGLollipopChoice, TheTenTileReportsTen) {
    FeedScene scene;
    auto panel = QVLollipopChoiceView::create();
    EXPECT_EQ(panel->frame().size, (gfx::Size{245, 113}));
    panel->setPrice(100);
    EXPECT_EQ(panel->hintLabel()->text(), "赞助播客会收到答谢哦，100星币/个");
    std::vector<std::uint64_t> chosen;
    panel->setDidChoice([&](std::uint64_t count) { chosen.push_back(count); });
    panel->setFrame({40, 200, 245, 113});
    scene.host->addSubview(panel);
    scene.window->layoutIfNeeded();
    // The tile at 89 holds the button 30 wide centred in its 70.
    Finger finger(*scene.window, scene.clock);
    finger.down({40 + 89 + 35, 200 + 34 + 18});
    scene.frame();
    finger.up();
    EXPECT_EQ(chosen, std::vector<std::uint64_t>{10});
    EXPECT_TRUE(showsText(*panel, "X 10"));
    EXPECT_TRUE(showsText(*panel, "很喜欢你"));
}

// ---- the time header

TEST(FGTimeHeader, TimeNameAndRetry) {
    FeedScene scene;
    auto header = QVFGFeedTimeHeader::create();
    EXPECT_EQ(header->frame().size, (gfx::Size{320, 35}));
    header->setTimestamp(0);
    EXPECT_EQ(header->timeLabel()->text(), "");
    header->setTimestamp(1'700'000'000'000);
    EXPECT_FALSE(header->timeLabel()->text().empty());

    EXPECT_TRUE(header->retryButton()->hidden());
    header->setShowRetry(true);
    EXPECT_TRUE(header->timeLabel()->hidden());
    EXPECT_FALSE(header->retryButton()->hidden());
    EXPECT_EQ(header->retryButton()->displayedText(), "内容发送失败");
    header->setShowRetry(false);
    EXPECT_FALSE(header->timeLabel()->hidden());
    EXPECT_TRUE(header->retryButton()->hidden());

    const double left = header->nameLabel()->frame().minX();
    auto empty = std::make_shared<QVRichTextLayout>();
    header->setName(empty);
    EXPECT_EQ(header->nameLabel()->frame().minX(), left);
    auto name = QVRichTextLayout::layoutWithText(typeset::AttributedString::make("阿木"), {200, 30});
    ASSERT_TRUE(name);
    ASSERT_GT(name->size().width, 0);
    header->setName(name);
    EXPECT_DOUBLE_EQ(header->nameLabel()->frame().minX(), 320 - 24 - name->size().width);

    header->setIsAnchor(true);
    EXPECT_TRUE(header->isAnchor());
}

} // namespace

// A hold counts by the time it lasts, whatever the pace of the thread that
// decodes the frames: 0.3 s before the counting starts, then a frame each
// 0.08 s. The clock moves as a scripted session moves it, never waiting for
// the decoder.
TEST(FGLollipop, AHoldCountsByTheTimeItLasts) {
    struct Case {
        std::chrono::milliseconds hold;
        std::uint64_t count;
    };
    for (const Case& c : {Case{2000ms, 30}, Case{2500ms, 50}, Case{3000ms, 80}}) {
        LollipopScene scene;
        scene.setCoins(50000);
        scene.finger.down(scene.at());
        const auto start = scene.clock.now();
        while (scene.clock.now() - start < c.hold) scene.clock.advance(Finger::kFrame);
        scene.finger.up();
        EXPECT_EQ(scene.counts, std::vector<std::uint64_t>{c.count}) << c.hold.count();
    }
}
