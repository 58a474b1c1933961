// The live player against the stand-in's live stream server (ffmpeg sources
// it starts), through the app's QVFlvPlayer and its frame view.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/Room/Player/QVFlvPlayer.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Bundle.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/media/MediaError.h"
#include "platform/media/Player.h"
#include "platform/ui/FrameView.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runFor;
using testing_support::runUntil;

struct NoticeLog : QVVideoPlayerDelegate {
    std::vector<int> codes;
    void playerNotify(QVVideoPlayer&, int notifyCode) override { codes.push_back(notifyCode); }
    bool has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

class PlayerAcceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        standIn_ = std::make_unique<testing_support::StandIn>();
    }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override { ASSERT_TRUE(standIn_->ready()); }

    static std::string streamUrl(const std::string& name) { return standIn_->baseUrl() + "live/" + name; }

    // A test control of the live server; true when it answered 200.
    static bool control(const std::string& pathAndQuery) {
        CURL* curl = curl_easy_init();
        std::string url = standIn_->baseUrl() + "__test/live/" + pathAndQuery;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
        long status = 0;
        bool ok = curl_easy_perform(curl) == CURLE_OK &&
                  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
        curl_easy_cleanup(curl);
        return ok;
    }

    struct Playing {
        std::shared_ptr<QVFlvPlayer> player;
        std::shared_ptr<NoticeLog> log = std::make_shared<NoticeLog>();
    };

    static Playing start(const std::string& url, media::PlayerSettings settings = {}, bool play = true) {
        Playing playing;
        playing.player = QVFlvPlayer::playerWithPlayerUrl(url, settings);
        playing.player->setDelegate(playing.log);
        playing.player->view()->setFrame({0, 0, 320, 180});
        if (play)
            playing.player->play();
        else
            playing.player->prepare();
        return playing;
    }

    static bool waitFor(const Playing& playing, int code, base::Duration timeout = 30s) {
        return runUntil([&] { return playing.log->has(code); }, timeout);
    }

    static inline std::unique_ptr<testing_support::StandIn> standIn_;
};

bool near(const gfx::Color& color, double r, double g, double b) {
    return std::abs(color.red - r) < 0.25 && std::abs(color.green - g) < 0.25 && std::abs(color.blue - b) < 0.25;
}

TEST_F(PlayerAcceptance, PrepareShowsTheRoomsPatternOnScreen) {
    auto playing = start(streamUrl("room20001_1.flv"), {}, false);
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
    EXPECT_EQ(playing.log->codes, (std::vector<int>{QVVideoPlayerNotifyPrepared}));
    EXPECT_FALSE(playing.player->isPlaying());
    EXPECT_GT(playing.player->loadingTimeMs(), 0);

    auto shot = playing.player->view()->snapshot();
    ASSERT_TRUE(shot);
    const gfx::Bitmap& pixels = shot->bitmap();
    ASSERT_FALSE(pixels.isEmpty());
    double w = pixels.width(), h = pixels.height();
    // The colour bars along the bottom: red, green, blue from the left.
    EXPECT_TRUE(near(pixels.pixel(int(w / 6), int(h * 7 / 8)), 1, 0, 0));
    EXPECT_TRUE(near(pixels.pixel(int(w / 2), int(h * 7 / 8)), 0, 1, 0));
    EXPECT_TRUE(near(pixels.pixel(int(w * 5 / 6), int(h * 7 / 8)), 0, 0, 1));
    auto frame = playing.player->frameView()->currentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->height(), 180);
}

TEST_F(PlayerAcceptance, AStallIsToldAndSoIsTheRecovery) {
    auto playing = start(streamUrl("20001_1.flv"));
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
    runFor(1s);
    ASSERT_TRUE(control("20001/stall?seconds=3"));
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPlayable));
    runFor(500ms);
    EXPECT_EQ(playing.log->codes, (std::vector<int>{QVVideoPlayerNotifyPrepared, QVVideoPlayerNotifyStalled,
                                                    QVVideoPlayerNotifyPlayable}));
    EXPECT_EQ(playing.player->takeBufferingCount(), 1);
    EXPECT_EQ(playing.player->takeBufferingCount(), 0);
    EXPECT_TRUE(playing.player->isPlaying());
}

// Paused past the catch-up threshold, the player skips to the newest key frame
// of a steady stream when it plays again: the pictures after it are on their
// way all the time, so nothing stalls and nothing is dropped but what the
// catch-up skipped.
TEST_F(PlayerAcceptance, ASteadyStreamPlaysOnAfterACatchUpWithoutAStall) {
    for (const char* name : {"20001_1.flv", "20001_1.flv?bframes=1"}) {
        SCOPED_TRACE(name);
        auto playing = start(streamUrl(name));
        ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
        runFor(1500ms);
        playing.player->pause();
        runFor(3500ms);
        auto& player = playing.player->mediaPlayer();
        const int droppedBefore = player.droppedFrames();
        playing.player->play();
        runFor(3s);
        EXPECT_EQ(playing.log->codes, (std::vector<int>{QVVideoPlayerNotifyPrepared, QVVideoPlayerNotifyPaused}));
        EXPECT_EQ(player.stallCount(), 0);
        EXPECT_GE(player.catchUps(), 1);
        EXPECT_GT(player.presentedFrames(), 0);
        // A catch-up skips at most a group of pictures (50 frames) more than the pause lasted.
        EXPECT_LE(player.droppedFrames() - droppedBefore, 150);
        playing.player->stop();
    }
}

TEST_F(PlayerAcceptance, TheSourceEndingCompletesPlayback) {
    auto playing = start(streamUrl("20001_1.flv"));
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
    runFor(500ms);
    ASSERT_TRUE(control("20001/end"));
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyCompleted));
    // A loaded machine may stall the picture and recover it before the end: those pairs are told truly.
    std::vector<int> codes;
    for (int code : playing.log->codes) {
        if (code == QVVideoPlayerNotifyPlayable && !codes.empty() && codes.back() == QVVideoPlayerNotifyStalled)
            codes.pop_back();
        else
            codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<int>{QVVideoPlayerNotifyPrepared, QVVideoPlayerNotifyCompleted}))
        << "as told: " << ::testing::PrintToString(playing.log->codes);
    // The last picture stays.
    EXPECT_TRUE(playing.player->frameView()->currentFrame());
}

TEST_F(PlayerAcceptance, BrokenStreamsFail) {
    struct Case {
        const char* name;
        const char* control;
        media::MediaErrorCode code;
    };
    const Case cases[] = {
        {"garbage after a good start", "garbage?bytes=200000", media::MediaErrorCode::Damaged},
        {"connection cut mid-tag", "cut", media::MediaErrorCode::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto playing = start(streamUrl("20002_1.flv"));
        ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
        runFor(300ms);
        ASSERT_TRUE(control(std::string("20002/") + c.control));
        ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyError, 20s)) << testing::PrintToString(playing.log->codes);
        EXPECT_EQ(std::count(playing.log->codes.begin(), playing.log->codes.end(), int(QVVideoPlayerNotifyError)), 1);
        EXPECT_EQ(playing.log->codes.back(), QVVideoPlayerNotifyError);
        const auto& error = playing.player->mediaPlayer().error();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, int(c.code)) << error->description();
    }
}

// A stream coded as x264 codes by default (B-frames: the decoder hands its
// last pictures over late, past the end of the sound) that ends, is cut, is
// reset or turns into endless noise: each ends with its notice, within the
// read time-out, with at most a stall told before it.
TEST_F(PlayerAcceptance, BFrameStreamsEndWithTheirNotice) {
    struct Case {
        const char* name;
        const char* control;
        int end;
        media::MediaErrorCode code;
        const char* message;  // in the error's text
    };
    const Case cases[] = {
        {"the source ends", "end", QVVideoPlayerNotifyCompleted, {}, ""},
        {"cut mid-tag", "cut", QVVideoPlayerNotifyError, media::MediaErrorCode::Damaged, ""},
        {"reset mid-stream", "reset", QVVideoPlayerNotifyError, media::MediaErrorCode::Damaged, "reset"},
        {"endless noise", "noise", QVVideoPlayerNotifyError, media::MediaErrorCode::Damaged, "unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto playing = start(streamUrl("20002_1.flv?bframes=1"));
        ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
        runFor(1500ms);
        ASSERT_TRUE(control(std::string("20002/") + c.control));
        auto ended = [&] { return playing.log->has(QVVideoPlayerNotifyCompleted) || playing.log->has(QVVideoPlayerNotifyError); };
        ASSERT_TRUE(runUntil(ended, 25s)) << testing::PrintToString(playing.log->codes);
        runFor(300ms);
        // Stall and recovery in pairs, then perhaps one stall, then the end.
        auto codes = playing.log->codes;
        ASSERT_GE(codes.size(), 2u);
        EXPECT_EQ(codes.front(), QVVideoPlayerNotifyPrepared);
        EXPECT_EQ(codes.back(), c.end) << testing::PrintToString(codes);
        std::size_t i = 1;
        while (i + 2 < codes.size() && codes[i] == QVVideoPlayerNotifyStalled && codes[i + 1] == QVVideoPlayerNotifyPlayable)
            i += 2;
        if (codes[i] == QVVideoPlayerNotifyStalled && i + 2 == codes.size()) ++i;
        EXPECT_EQ(i + 1, codes.size()) << testing::PrintToString(codes);
        const auto& error = playing.player->mediaPlayer().error();
        if (c.end == QVVideoPlayerNotifyError) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, int(c.code)) << error->description();
            EXPECT_NE(error->description().find(c.message), std::string::npos) << error->description();
        } else {
            EXPECT_FALSE(error);
        }
    }
}

TEST_F(PlayerAcceptance, RefusedConnectionAndUnknownStreamFail) {
    // A port nobody listens on: bound, then closed.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/live/20001_1.flv",
        streamUrl("99999_1.flv"),
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto playing = start(url);
        ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyError, 15s));
        EXPECT_EQ(playing.log->codes, (std::vector<int>{QVVideoPlayerNotifyError}));
        ASSERT_TRUE(playing.player->mediaPlayer().error());
        EXPECT_EQ(playing.player->mediaPlayer().error()->code, int(media::MediaErrorCode::OpenFailed));
    }
}

TEST_F(PlayerAcceptance, AServerSilentPastTheReadTimeOutFails) {
    // The room's source runs before the player with the short time-out comes.
    auto first = start(streamUrl("20003_1.flv"));
    ASSERT_TRUE(waitFor(first, QVVideoPlayerNotifyPrepared)) << standIn_->log();
    media::PlayerSettings settings;
    settings.readTimeout = 1s;
    auto playing = start(streamUrl("20003_1.flv"), settings);
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyPrepared)) << standIn_->log();
    runFor(300ms);
    ASSERT_TRUE(control("20003/stall?seconds=4"));
    ASSERT_TRUE(waitFor(playing, QVVideoPlayerNotifyError));
    // A stall is told when the buffer ran dry before the time-out; never a recovery or an end.
    const auto& codes = playing.log->codes;
    EXPECT_EQ(codes.front(), QVVideoPlayerNotifyPrepared);
    EXPECT_EQ(codes.back(), QVVideoPlayerNotifyError);
    EXPECT_LE(codes.size(), 3u);
    EXPECT_FALSE(playing.log->has(QVVideoPlayerNotifyPlayable));
    EXPECT_FALSE(playing.log->has(QVVideoPlayerNotifyCompleted));
    ASSERT_TRUE(playing.player->mediaPlayer().error());
    EXPECT_EQ(playing.player->mediaPlayer().error()->code, int(media::MediaErrorCode::TimedOut));
}

TEST_F(PlayerAcceptance, StopWhileConnectingReturnsAtOnceAndStaysStopped) {
    auto playing = start(streamUrl("20001_1.flv"));
    playing.player->stop();
    playing.player->stop();
    playing.player->play();
    playing.player->setMuted(true);
    runFor(1500ms);
    EXPECT_TRUE(playing.log->codes.empty());
    EXPECT_FALSE(playing.player->isPlaying());
    EXPECT_FALSE(playing.player->frameView()->currentFrame());
}

// The pattern flashes a white square with a beep for the first 0.1 s of every
// second. Read from the player's own records against the media clock (not the
// wall clock, which a starved machine stretches): the flash picture belongs
// with its beep, and pictures are shown when the clock reaches their time.
TEST_F(PlayerAcceptance, PictureAndSoundStayInStep) {
    std::mutex mutex;
    std::vector<double> beeps;
    double silentSince = -1;
    bool sounding = false;
    auto player = QVFlvPlayer::playerWithPlayerUrl(streamUrl("20001_1.flv"));
    auto log = std::make_shared<NoticeLog>();
    player->setDelegate(log);
    player->mediaPlayer().setAudioTap([&](double pts, std::span<const std::int16_t> samples, int channels, int rate) {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(channels)) {
            double at = pts + static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
            bool loud = std::abs(samples[i]) > 2000;
            if (loud && !sounding && silentSince >= 0 && at - silentSince > 0.5) beeps.push_back(at);
            if (loud) silentSince = -1;
            else if (silentSince < 0) silentSince = at;
            if (loud) sounding = true;
            else if (at - (silentSince < 0 ? at : silentSince) > 0.01) sounding = false;
        }
    });
    std::vector<double> flashes;
    std::vector<double> lateness;  // media clock at presentation minus the picture's time
    bool lastWhite = true;         // a flash seen from its start only
    std::shared_ptr<const gfx::Bitmap> shown;
    player->mediaPlayer().setFrameHandler([&](const std::shared_ptr<const gfx::Bitmap>& frame) { shown = frame; });
    player->mediaPlayer().setPresentObserver([&](double pts, double clock) {
        gfx::Color color = shown->pixel(shown->width() - shown->height() / 8, shown->height() / 8);
        bool white = color.red > 0.85 && color.green > 0.85 && color.blue > 0.85;
        if (white && !lastWhite) flashes.push_back(pts);
        lastWhite = white;
        lateness.push_back(std::abs(clock - pts));
    });
    player->play();
    ASSERT_TRUE(runUntil([&] { return log->has(QVVideoPlayerNotifyPrepared); }, 30s)) << standIn_->log();
    runUntil([&] { return flashes.size() >= 5; }, 60s);
    player->stop();
    std::lock_guard lock(mutex);
    ASSERT_GE(flashes.size(), 3u);
    ASSERT_GE(beeps.size(), 3u);
    // A flash whose first pictures a starved tick dropped starts a frame or
    // two late; most start with their beep.
    int inStep = 0;
    std::string offsets;
    for (double flash : flashes) {
        auto nearest = *std::min_element(beeps.begin(), beeps.end(),
                                         [&](double a, double b) { return std::abs(a - flash) < std::abs(b - flash); });
        if (std::abs(nearest - flash) > 0.5) continue;  // its beep fell outside the recording
        offsets += std::to_string(flash - nearest) + " ";
        if (std::abs(nearest - flash) <= 0.040) ++inStep;
    }
    EXPECT_GE(inStep, 3) << "flash minus beep: " << offsets;
    // A late tick now and then is the machine's; most pictures must show on time.
    ASSERT_FALSE(lateness.empty());
    std::nth_element(lateness.begin(), lateness.begin() + lateness.size() / 2, lateness.end());
    EXPECT_LE(lateness[lateness.size() / 2], 0.040) << "the median picture is shown off its time";
}

TEST_F(PlayerAcceptance, TheGuideVideoPlaysOnceAndHoldsItsLastFrame) {
    auto path = base::Bundle::main()->pathForResource("QVLaunchingVideo", "mp4");
    ASSERT_TRUE(path) << "the guide video is made by the build (target guide_video)";
    auto player = QVFlvPlayer::playerWithPlayerUrl(path->string());
    auto log = std::make_shared<NoticeLog>();
    player->setDelegate(log);
    auto duration = player->mediaPlayer().duration();
    ASSERT_TRUE(duration);
    EXPECT_NEAR(*duration, 4.0, 0.1);
    player->play();
    ASSERT_TRUE(runUntil([&] { return log->has(QVVideoPlayerNotifyCompleted); }, 30s));
    EXPECT_EQ(log->codes, (std::vector<int>{QVVideoPlayerNotifyPrepared, QVVideoPlayerNotifyCompleted}));
    auto last = player->frameView()->currentFrame();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->width(), 640);
    EXPECT_EQ(last->height(), 1136);
    long shown = player->frameView()->framesShown();
    runFor(300ms);
    EXPECT_EQ(player->frameView()->framesShown(), shown);
}

TEST_F(PlayerAcceptance, TheGuideVideoPausesWhileTheAppIsInactive) {
    auto path = base::Bundle::main()->pathForResource("QVLaunchingVideo", "mp4");
    ASSERT_TRUE(path);
    auto player = QVFlvPlayer::playerWithPlayerUrl(path->string());
    auto log = std::make_shared<NoticeLog>();
    player->setDelegate(log);
    player->setFollowsApplicationState(true);
    player->play();
    ASSERT_TRUE(runUntil([&] { return log->has(QVVideoPlayerNotifyPrepared); }, 10s));
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(base::ApplicationWillResignActiveNotification);
    ASSERT_TRUE(runUntil([&] { return !player->isPlaying(); }, 5s));
    const long shown = player->frameView()->framesShown();
    runFor(500ms);
    EXPECT_LE(player->frameView()->framesShown(), shown + 1) << "no frames while inactive";
    center.post(base::ApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(runUntil([&] { return player->isPlaying(); }, 5s));
    ASSERT_TRUE(runUntil([&] { return log->has(QVVideoPlayerNotifyCompleted); }, 30s));
    // A pause of the user's own is not undone by the app coming back.
    auto other = QVFlvPlayer::playerWithPlayerUrl(path->string());
    other->setFollowsApplicationState(true);
    other->play();
    ASSERT_TRUE(runUntil([&] { return other->isPlaying(); }, 10s));
    other->pause();
    center.post(base::ApplicationWillResignActiveNotification);
    center.post(base::ApplicationDidBecomeActiveNotification);
    runFor(300ms);
    EXPECT_FALSE(other->isPlaying());
}

}  // namespace

#ifdef QV_QUENVAR_PATH
namespace {

// The headless app opens a room's stream by the debug option and its
// screenshot shows the pattern's colour bars in the 16:9 video area on top.
TEST_F(PlayerAcceptance, TheHeadlessAppShowsARoomsStream) {
    auto folder = std::filesystem::temp_directory_path() / ("qv-player-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto shot = folder / "room.png";
    std::string command = std::string("SDL_AUDIODRIVER=dummy '") + QV_QUENVAR_PATH + "' --headless --home '" +
                          (folder / "home").string() + "' --api " + standIn_->baseUrl() +
                          " --play-room 20001 --screenshot '" + shot.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto pixels = gfx::Bitmap::readPng(shot);
    ASSERT_TRUE(pixels) << pixels.error().description();
    const gfx::Bitmap& bitmap = pixels.value();
    double w = bitmap.width();
    double videoHeight = w * 9 / 16;
    EXPECT_TRUE(near(bitmap.pixel(int(w / 6), int(videoHeight * 7 / 8)), 1, 0, 0));
    EXPECT_TRUE(near(bitmap.pixel(int(w / 2), int(videoHeight * 7 / 8)), 0, 1, 0));
    EXPECT_TRUE(near(bitmap.pixel(int(w * 5 / 6), int(videoHeight * 7 / 8)), 0, 0, 1));
    std::filesystem::remove_all(folder);
}

}  // namespace
#endif
