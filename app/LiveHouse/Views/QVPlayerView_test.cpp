// The live house's player view over a recording player: which address plays,
// the notices by code, the retry 2 s after an error or an end, silence after
// stop, and the code each button reports.
#include "app/LiveHouse/Views/QVPlayerView.h"

#include <gtest/gtest.h>

#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Room/Player/QVVideoPlayer.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Window.h"

namespace {

class RecordingPlayer : public QVVideoPlayer {
public:
    explicit RecordingPlayer(std::string url) : url(std::move(url)) {}
    void prepare() override {}
    void play() override { ++plays; }
    void pause() override {}
    void stop() override { ++stops; }
    bool muted() const override { return muted_; }
    void setMuted(bool muted) override { muted_ = muted; }
    std::shared_ptr<ui::View> view() const override { return nullptr; }
    bool isPlaying() const override { return plays > stops; }
    long loadingTimeMs() const override { return 0; }
    int takeBufferingCount() override { return 0; }
    void notify(int code) {
        if (auto d = delegate().lock()) d->playerNotify(*this, code);
    }
    std::string url;
    int plays = 0;
    int stops = 0;

private:
    bool muted_ = false;
};

class RecordingRoom : public QVPlayerViewDelegate {
public:
    void playerViewDidTapButton(std::uint64_t type) override { taps.push_back(type); }
    void playerViewDidStartPlay() override { calls.push_back("start"); }
    void playerViewDidStopPlay() override { calls.push_back("stop"); }
    void playerViewDidErrorOnMediaData() override { calls.push_back("error"); }
    void playerViewDidLoadingStuck() override { calls.push_back("stuck"); }
    std::vector<std::uint64_t> taps;
    std::vector<std::string> calls;
};

class QVPlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = QVPlayerView::initWithDelegate(room_, true);
        view_->setPlayerFactory([this](const std::string& url) {
            auto player = std::make_shared<RecordingPlayer>(url);
            players_.push_back(player);
            return player;
        });
    }
    void run(std::chrono::milliseconds time) {
        clock_->advance(time);
        base::RunLoop::main().runPending();
    }
    base::ScopedVirtualClock clock_;
    std::shared_ptr<RecordingRoom> room_ = std::make_shared<RecordingRoom>();
    std::shared_ptr<QVPlayerView> view_;
    std::vector<std::shared_ptr<RecordingPlayer>> players_;
};

TEST_F(QVPlayerViewTest, PlaysTheAddressOfItsModeOrShowsTheRecommendations) {
    struct Case {
        std::string video, audio;
        bool audioOnly;
        std::string plays;  // "" when nothing plays
    };
    const Case cases[] = {
        {"http://h/v.flv", "http://h/a.flv", false, "http://h/v.flv"},
        {"http://h/v.flv", "http://h/a.flv", true, "http://h/a.flv"},
        {"http://h/v.flv", "", true, ""},
        {"(null)", "http://h/a.flv", false, ""},
        {"  ", "", false, ""},
    };
    for (const auto& c : cases) {
        players_.clear();
        view_->setIsRecommendVisible(false);
        view_->setPlayerVideoFLVAddress(c.video);
        view_->setPlayerAudioFLVAddress(c.audio);
        view_->setIsAudioOnly(c.audioOnly);
        view_->play();
        if (c.plays.empty()) {
            EXPECT_TRUE(players_.empty()) << c.video;
            EXPECT_TRUE(view_->isRecommendVisible()) << c.video;
        } else {
            ASSERT_EQ(players_.size(), 1u) << c.video;
            EXPECT_EQ(players_[0]->url, c.plays);
            EXPECT_FALSE(view_->isRecommendVisible());
        }
    }
}

TEST_F(QVPlayerViewTest, NoticesByCodeRetryAfterTwoSecondsAndNothingAfterStop) {
    view_->setPlayerVideoFLVAddress("http://h/v.flv");
    view_->play();
    ASSERT_EQ(players_.size(), 1u);
    view_->setRetryCount(7);
    players_[0]->notify(QVVideoPlayerNotifyPrepared);
    EXPECT_EQ(view_->retryCount(), 0);
    EXPECT_TRUE(view_->playing());
    players_[0]->notify(QVVideoPlayerNotifyStalled);
    for (int code : {QVVideoPlayerNotifyError, QVVideoPlayerNotifyCompleted}) {
        const auto made = players_.size();
        players_.back()->notify(code);
        run(std::chrono::milliseconds(1900));
        EXPECT_EQ(players_.size(), made) << code;
        run(std::chrono::milliseconds(200));
        EXPECT_EQ(players_.size(), made + 1) << code;
    }
    EXPECT_EQ(view_->retryCount(), 2);
    EXPECT_EQ(room_->calls, (std::vector<std::string>{"start", "stuck", "error", "error"}));

    auto last = players_.back();
    last->notify(QVVideoPlayerNotifyError);
    view_->stop();
    run(std::chrono::milliseconds(3000));
    last->notify(QVVideoPlayerNotifyPrepared);
    EXPECT_EQ(players_.back(), last) << "no retry after stop";
    EXPECT_EQ(room_->calls.back(), "stop") << "nothing after stop";
    EXPECT_GE(last->stops, 1);
}

TEST_F(QVPlayerViewTest, EveryButtonReportsItsCode) {
    const std::uint64_t codes[] = {QVPlayerView::Mute,   QVPlayerView::SoundMode, QVPlayerView::FullScreen,
                                   QVPlayerView::Effects, QVPlayerView::Danmaku,  QVPlayerView::Follow,
                                   QVPlayerView::Back,    QVPlayerView::Share,    QVPlayerView::Report,
                                   QVPlayerView::Gift,    QVPlayerView::Activity, QVPlayerView::RedPacket,
                                   QVPlayerView::TapPicture, QVPlayerView::FollowLiving};
    for (auto code : codes) {
        auto button = view_->buttonForType(code);
        if (code == QVPlayerView::FollowLiving) {
            // The notice's own tap area.
            ASSERT_TRUE(view_->followLivingView());
            button = std::dynamic_pointer_cast<ui::Button>(view_->followLivingView()->subviews().back());
        }
        ASSERT_TRUE(button) << code;
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    EXPECT_EQ(room_->taps, std::vector<std::uint64_t>(std::begin(codes), std::end(codes)));
}

TEST_F(QVPlayerViewTest, TheActivityButtonShowsForAPictureAndTheFollowButtonForAViewer) {
    EXPECT_TRUE(view_->activityButton()->hidden());
    view_->setActivityImageURL("http://h/act.png");
    EXPECT_FALSE(view_->activityButton()->hidden());
    view_->setActivityImageURL("");
    EXPECT_TRUE(view_->activityButton()->hidden());
    view_->setIsFollowAllowed(false);
    EXPECT_TRUE(view_->buttonForType(QVPlayerView::Follow)->hidden());
    view_->setIsFollowAllowed(true);
    view_->setIsFollowed(true);
    EXPECT_FALSE(view_->buttonForType(QVPlayerView::Follow)->hidden());
}

TEST_F(QVPlayerViewTest, TheStarRainPausesHidesAndClearsWhileEffectsAreOff) {
    auto window = ui::Window::create({0, 0, 375, 667});
    view_->setFrame({0, 0, 375, 211});
    window->addSubview(view_);
    view_->effectAddStarsWithCount(3, true);
    auto rain = view_->starRain();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->isMotionEnabled());
    // Frames until a star has entered the rain.
    for (int i = 0; i < 60 && rain->itemViewCount() == 0; ++i) {
        run(std::chrono::milliseconds(17));
        rain->waitForPhysics();
        base::RunLoop::main().runPending();
    }
    ASSERT_GT(rain->itemViewCount(), 0u);

    view_->setIsEffectEnabled(false);
    rain->waitForPhysics();
    base::RunLoop::main().runPending();
    EXPECT_TRUE(rain->isPause());
    EXPECT_TRUE(rain->hidden());
    EXPECT_EQ(rain->liveCount(), 0u);
    EXPECT_EQ(rain->itemViewCount(), 0u);
    view_->effectAddStarsWithCount(5, true);  // nothing falls while off
    EXPECT_LE(rain->waitingCount(), 2u);

    view_->setIsEffectEnabled(true);
    EXPECT_FALSE(rain->isPause());
    EXPECT_FALSE(rain->hidden());
    view_->removeFromSuperview();
}

} // namespace
