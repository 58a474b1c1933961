#include "app/LaunchScreen/QVLPlayerView.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/Room/Player/QVFlvPlayer.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/media/MediaInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrameView.h"

namespace {

using namespace std::chrono_literals;

class QVLPlayerViewTest : public ::testing::Test {
protected:
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    base::ScopedVirtualClock clock;
};

TEST_F(QVLPlayerViewTest, TheStartButtonSlidesUpFromBelowAfterAFifthOfTheVideo) {
    auto file = base::Bundle::main()->pathForResource("QVLaunchingVideo", "mp4");
    ASSERT_TRUE(file) << "the bundle's guide video";
    auto duration = media::probeDuration(file->string());
    ASSERT_TRUE(duration);
    const auto reveal = std::chrono::milliseconds(long(*duration * 0.2 * 1000));

    auto view = QVLPlayerView::create({0, 0, 375, 667});
    auto player = QVFlvPlayer::playerWithPlayerUrl(file->string());
    view->setVideoFillMode(ui::ContentMode::ScaleAspectFill);
    view->setPlayer(player);
    EXPECT_EQ(player->view()->superview().get(), view.get());
    EXPECT_EQ(player->view()->contentMode(), ui::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(player->followsApplicationState()) << "paused in the background, resumed after";
    auto button = view->startButton();
    ASSERT_TRUE(button);
    view->layoutIfNeeded();
    const gfx::Rect home{(375 - 124) / 2.0, 667 - 40 - 50, 124, 40};
    EXPECT_EQ(button->frame(), home);
    EXPECT_TRUE(button->hidden());

    run(reveal - 20ms);
    EXPECT_TRUE(button->hidden());
    run(30ms);
    EXPECT_FALSE(button->hidden());
    EXPECT_EQ(button->frame(), home) << "the model value is its place";
    EXPECT_GT(button->presentationState().position.y, home.midY() + 100) << "starting 200 points below";
    run(1000ms);
    EXPECT_NEAR(button->presentationState().position.y, home.midY(), 0.5);

    int taps = 0;
    view->setClickedStartBlock([&](QVLPlayerView&) { ++taps; });
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST_F(QVLPlayerViewTest, APlayerWithoutALengthShowsTheButtonAtOnce) {
    auto view = QVLPlayerView::create({0, 0, 375, 667});
    view->setPlayer(QVFlvPlayer::playerWithPlayerUrl("/nonexistent/guide.mp4"));
    run(20ms);
    EXPECT_FALSE(view->startButton()->hidden());
}

TEST_F(QVLPlayerViewTest, TheVideoPlaysOnScreenPausesInTheBackgroundAndResumesWhenTheAppComesBack) {
    auto file = base::Bundle::main()->pathForResource("QVLaunchingVideo", "mp4");
    ASSERT_TRUE(file);
    auto view = QVLPlayerView::create({0, 0, 375, 667});
    auto player = QVFlvPlayer::playerWithPlayerUrl(file->string());
    view->setPlayer(player);
    EXPECT_FALSE(player->isPlaying()) << "not before it is on screen";
    auto screen = ui::View::create({0, 0, 375, 667});
    screen->addSubview(view);
    EXPECT_TRUE(player->isPlaying());
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(base::ApplicationWillResignActiveNotification);
    EXPECT_FALSE(player->isPlaying());
    center.post(base::ApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(player->isPlaying());
    view->removeFromSuperview();
    EXPECT_FALSE(player->isPlaying());
    player->stop();
}

} // namespace
