#include "platform/media/Player.h"
#include "platform/media/PlayerThreadCensus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/MediaError.h"
#include "platform/media/testing/MediaTestFiles.h"

namespace {

using media::PlayerNotice;
using media::testing::makeMediaFile;

constexpr auto kPlayerTestWait = std::chrono::seconds(60);

// A player with its notices and frames written down.
struct WatchedPlayer {
    std::shared_ptr<media::Player> player;
    std::vector<PlayerNotice> notices;
    std::vector<std::chrono::steady_clock::time_point> noticeTimes;  // when each notice came
    std::optional<base::Error> error;
    std::shared_ptr<const gfx::Bitmap> lastFrame;
    std::set<std::pair<int, int>> sizes;
    int frames = 0;

    explicit WatchedPlayer(const std::string& url, media::PlayerSettings settings = {}) {
        media::testing::useSilentAudio();
        player = media::Player::create(url, settings);
        player->setNoticeHandler([this](PlayerNotice notice, const base::Error* e) {
            notices.push_back(notice);
            noticeTimes.push_back(std::chrono::steady_clock::now());
            if (e) error = *e;
        });
        player->setFrameHandler([this](const std::shared_ptr<const gfx::Bitmap>& frame) {
            lastFrame = frame;
            sizes.insert({frame->width(), frame->height()});
            ++frames;
        });
    }

    bool waitFor(PlayerNotice notice) {
        return base::RunLoop::main().runUntil(
            [&] { return std::find(notices.begin(), notices.end(), notice) != notices.end(); }, kPlayerTestWait);
    }
};

std::filesystem::path shortClip() {
    return makeMediaFile("clip.mp4",
                         "-f lavfi -i testsrc2=s=160x120:r=25:d=1.2 -f lavfi -i sine=frequency=440:duration=1.2 "
                         "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -shortest");
}

std::filesystem::path shortFlv() {
    return makeMediaFile("clip.flv",
                         "-f lavfi -i testsrc2=s=160x120:r=25:d=2 -f lavfi -i sine=frequency=440:duration=2 "
                         "-c:v libx264 -preset ultrafast -g 10 -pix_fmt yuv420p -c:a aac -shortest");
}

TEST(Player, FileKnowsItsDurationPlaysOnceAndHoldsItsLastFrame) {
    auto clip = shortClip();
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the test clip";
    WatchedPlayer watched(clip.string());
    auto duration = watched.player->duration();
    ASSERT_TRUE(duration.has_value());
    EXPECT_NEAR(*duration, 1.2, 0.1);
    EXPECT_FALSE(watched.player->isLive());

    watched.player->play();
    ASSERT_TRUE(watched.waitFor(PlayerNotice::Completed)) << "notices: " << watched.notices.size();
    EXPECT_EQ(watched.notices, (std::vector{PlayerNotice::Prepared, PlayerNotice::Completed}));
    // Thirty frames of 1.2 s, each shown or, late on a busy machine, dropped.
    EXPECT_GE(watched.frames, 1);
    EXPECT_EQ(watched.frames + watched.player->droppedFrames(), 30)
        << watched.frames << " shown, " << watched.player->droppedFrames() << " dropped";
    ASSERT_TRUE(watched.lastFrame);
    EXPECT_EQ(watched.lastFrame->width(), 160);
    ASSERT_TRUE(watched.player->loadingTime().has_value());

    // No looping: nothing more is shown, and play() leaves a finished file alone.
    int shown = watched.frames;
    watched.player->play();
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_EQ(watched.frames, shown);
    EXPECT_EQ(watched.player->state(), media::PlayerState::Completed);
    EXPECT_EQ(watched.notices.size(), 2u);
}

TEST(Player, PauseHoldsThePictureAndPlayGoesOn) {
    auto clip = shortFlv();
    ASSERT_FALSE(clip.empty());
    WatchedPlayer watched(clip.string());
    watched.player->play();
    ASSERT_TRUE(watched.waitFor(PlayerNotice::Prepared));
    base::RunLoop::main().runUntil([&] { return watched.frames >= 10; }, kPlayerTestWait);
    watched.player->pause();
    EXPECT_FALSE(watched.player->isPlaying());
    watched.player->pause();  // a second pause tells nothing new
    int shown = watched.frames;
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(watched.frames, shown);
    watched.player->play();
    EXPECT_TRUE(watched.player->isPlaying());
    ASSERT_TRUE(watched.waitFor(PlayerNotice::Completed));
    EXPECT_EQ(watched.notices,
              (std::vector{PlayerNotice::Prepared, PlayerNotice::Paused, PlayerNotice::Completed}));
    EXPECT_GT(watched.frames, shown);
}

TEST(Player, BadInputFailsWithAnError) {
    auto flv = shortFlv();
    ASSERT_FALSE(flv.empty());
    auto size = std::filesystem::file_size(flv);
    auto text = media::testing::mediaTestFolder() / "notes.txt";
    {
        std::ofstream out(text);
        out << "this is no video at all, only some words that go on for a while\n";
    }
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::set<media::MediaErrorCode> codes;
    };
    const Case cases[] = {
        {"truncated", media::testing::damagedCopy(flv, "truncated.flv", size / 2 + 7, 0),
         {media::MediaErrorCode::Damaged}},
        {"garbage after a good start", media::testing::damagedCopy(flv, "garbage.flv", size / 3, 200000),
         {media::MediaErrorCode::Damaged}},
        {"not media", text, {media::MediaErrorCode::NotMedia, media::MediaErrorCode::OpenFailed}},
        {"missing", media::testing::mediaTestFolder() / "nothing-here.flv", {media::MediaErrorCode::OpenFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedPlayer watched(c.path.string());
        watched.player->play();
        ASSERT_TRUE(watched.waitFor(PlayerNotice::Failed));
        EXPECT_EQ(watched.notices.back(), PlayerNotice::Failed);
        EXPECT_EQ(std::count(watched.notices.begin(), watched.notices.end(), PlayerNotice::Failed), 1);
        ASSERT_TRUE(watched.error.has_value());
        EXPECT_EQ(watched.error->domain, media::kMediaErrorDomain);
        EXPECT_TRUE(c.codes.count(static_cast<media::MediaErrorCode>(watched.error->code)))
            << watched.error->description();
    }
}

// x264's own defaults (B-frames: frames leave the decoder reordered and late),
// sound and pictures of different lengths, and files cut short.
TEST(Player, BFrameFilesEndWhateverTheirLengths) {
    const std::string bFrames = "-c:v libx264 -preset veryfast -bf 3 -g 25 -pix_fmt yuv420p -c:a aac ";
    auto clip = [&](const std::string& name, double video, double audio, const std::string& extra) {
        return makeMediaFile(name, "-f lavfi -i testsrc2=s=160x120:r=25:d=" + std::to_string(video) +
                                       " -f lavfi -i sine=frequency=440:duration=" + std::to_string(audio) + " " +
                                       bFrames + extra);
    };
    auto longVideo = clip("b-long-video.mp4", 3, 1, "");
    auto longAudio = clip("b-long-audio.mp4", 1, 3, "");
    auto even = clip("b-even.flv", 2, 2, "-shortest");
    auto evenMp4 = clip("b-even.mp4", 2, 2, "-shortest -movflags +faststart");
    for (const auto& made : {longVideo, longAudio, even, evenMp4}) ASSERT_FALSE(made.empty());
    using Notices = std::set<PlayerNotice>;
    struct Case {
        const char* name;
        std::filesystem::path path;
        Notices ends;  // the notices it may end with
        double seconds;  // its length: playing takes about as long
    };
    const Case cases[] = {
        {"video longer than audio", longVideo, {PlayerNotice::Completed}, 3},
        {"audio longer than video", longAudio, {PlayerNotice::Completed}, 3},
        {"even lengths", even, {PlayerNotice::Completed}, 2},
        {"truncated flv",
         media::testing::damagedCopy(even, "b-cut.flv", std::filesystem::file_size(even) * 2 / 3 + 5, 0),
         {PlayerNotice::Failed, PlayerNotice::Completed}, 2},
        {"truncated mp4",
         media::testing::damagedCopy(evenMp4, "b-cut.mp4", std::filesystem::file_size(evenMp4) * 2 / 3 + 5, 0),
         {PlayerNotice::Failed, PlayerNotice::Completed}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedPlayer watched(c.path.string());
        watched.player->play();
        ASSERT_TRUE(watched.waitFor(PlayerNotice::Prepared));
        ASSERT_TRUE(base::RunLoop::main().runUntil(
            [&] { return c.ends.count(watched.notices.back()) > 0; }, kPlayerTestWait))
            << "still " << static_cast<int>(watched.player->state()) << " after " << watched.frames << " frames";
        // Pictures keep their own pace once the sound has ended. Only the time
        // spent playing counts: a starved machine stalls (and holds the clock)
        // rather than crawling. A few seconds of slack, far below a crawl of
        // 4 frames a second.
        double playing = 0;
        for (std::size_t i = 1; i < watched.notices.size(); ++i)
            if (watched.notices[i - 1] == PlayerNotice::Prepared || watched.notices[i - 1] == PlayerNotice::Playable)
                playing += std::chrono::duration<double>(watched.noticeTimes[i] - watched.noticeTimes[i - 1]).count();
        EXPECT_LT(playing, c.seconds * 2 + 3) << watched.frames << " frames";
        // Stalls come in pairs before the end; nothing after it.
        auto notices = watched.notices;
        EXPECT_EQ(notices.front(), PlayerNotice::Prepared);
        for (std::size_t i = 1; i + 1 < notices.size(); ++i) {
            bool stallPair = (notices[i] == PlayerNotice::Stalled && notices[i + 1] == PlayerNotice::Playable) ||
                             (notices[i] == PlayerNotice::Playable && notices[i - 1] == PlayerNotice::Stalled) ||
                             (notices[i] == PlayerNotice::Stalled && i + 2 == notices.size());
            EXPECT_TRUE(stallPair) << "notice " << i << ": " << static_cast<int>(notices[i]);
        }
    }
}

// A decoder running on many threads holds several pictures before the first
// comes out; at a low frame rate that is more sound than the device queue
// takes before playing starts. The first picture must still come.
TEST(Player, ALowFrameRateWithSoundStartsWhateverTheDecoderThreads) {
    auto slow = makeMediaFile("slow.flv", "-f lavfi -i testsrc2=s=160x120:r=3:d=5 -f lavfi -i sine=frequency=440:duration=5 "
                                          "-c:v libx264 -preset veryfast -g 30 -pix_fmt yuv420p -c:a aac -shortest");
    ASSERT_FALSE(slow.empty());
    for (int threads : {1, 8, 16}) {
        SCOPED_TRACE(threads);
        media::PlayerSettings settings;
        settings.decoderThreads = threads;
        WatchedPlayer watched(slow.string(), settings);
        watched.player->play();
        ASSERT_TRUE(watched.waitFor(PlayerNotice::Prepared));
        EXPECT_GT(watched.frames, 0);
        watched.player->stop();
    }
}

TEST(Player, ResolutionChangeShowsTheNewSize) {
    auto small = makeMediaFile("small.h264", "-f lavfi -i testsrc2=s=160x120:r=25:d=0.6 -c:v libx264 -preset "
                                             "ultrafast -pix_fmt yuv420p -bsf:v h264_mp4toannexb -f h264");
    auto large = makeMediaFile("large.h264", "-f lavfi -i testsrc2=s=320x240:r=25:d=0.6 -c:v libx264 -preset "
                                             "ultrafast -pix_fmt yuv420p -bsf:v h264_mp4toannexb -f h264");
    ASSERT_FALSE(small.empty());
    ASSERT_FALSE(large.empty());
    auto joined = media::testing::mediaTestFolder() / "joined.h264";
    {
        std::ofstream out(joined, std::ios::binary);
        for (const auto& part : {small, large}) {
            std::ifstream in(part, std::ios::binary);
            out << in.rdbuf();
        }
    }
    // Unpaced: on a slow (sanitizer) build paced playback may drop every late
    // frame of a part; this test is about sizes, not timing.
    media::PlayerSettings unpaced;
    unpaced.paced = false;
    WatchedPlayer watched(joined.string(), unpaced);
    watched.player->play();
    ASSERT_TRUE(watched.waitFor(PlayerNotice::Completed)) << (watched.error ? watched.error->description() : "");
    EXPECT_TRUE(watched.sizes.count({160, 120}));
    EXPECT_TRUE(watched.sizes.count({320, 240}));
    ASSERT_TRUE(watched.lastFrame);
    EXPECT_EQ(watched.lastFrame->width(), 320);
}

// Pictures larger than a screen shows are scaled down as they are converted,
// so the frames queued stay small; pictures past what is decoded at all fail
// the stream, saying why, before any is decoded.
TEST(Player, OversizedPicturesAreScaledDownOrRefused) {
    auto wide = makeMediaFile("wide.flv", "-f lavfi -i color=c=red:s=2880x1620:r=10:d=1,format=yuv420p "
                                          "-c:v libx264 -preset ultrafast -threads 2");
    auto huge = makeMediaFile("huge.flv", "-f lavfi -i color=c=blue:s=8192x8192:r=1,format=yuv420p -frames:v 1 "
                                          "-c:v libx264 -preset ultrafast -tune zerolatency -threads 1");
    ASSERT_FALSE(wide.empty() || huge.empty()) << "ffmpeg could not make the clips";
    struct Case {
        const char* name;
        std::filesystem::path path;
        PlayerNotice end;
        const char* message;  // in the error's text
    };
    const Case cases[] = {
        {"wider than a screen", wide, PlayerNotice::Completed, ""},
        {"8192 x 8192", huge, PlayerNotice::Failed, "8192×8192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedPlayer watched(c.path.string());
        watched.player->play();
        ASSERT_TRUE(watched.waitFor(c.end)) << (watched.error ? watched.error->description() : "");
        if (c.end == PlayerNotice::Failed) {
            ASSERT_TRUE(watched.error);
            EXPECT_EQ(watched.error->code, int(media::MediaErrorCode::NoDecodableStream));
            EXPECT_NE(watched.error->description().find(c.message), std::string::npos) << watched.error->description();
            EXPECT_EQ(watched.frames, 0);
            continue;
        }
        ASSERT_FALSE(watched.sizes.empty());
        for (auto [width, height] : watched.sizes) {
            EXPECT_LE(std::int64_t{width} * height, 1920 * 1080) << width << "x" << height;
            EXPECT_NEAR(double(width) / height, 16.0 / 9.0, 0.01) << width << "x" << height;
        }
    }
}

TEST(Player, StopIsFinalAndHarmlessToRepeat) {
    auto clip = shortClip();
    ASSERT_FALSE(clip.empty());
    WatchedPlayer watched(clip.string());
    watched.player->play();
    ASSERT_TRUE(watched.waitFor(PlayerNotice::Prepared));
    watched.player->stop();
    watched.player->stop();
    watched.player->play();
    watched.player->pause();
    watched.player->prepare();
    watched.player->setMuted(true);
    int shown = watched.frames;
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(watched.frames, shown);
    EXPECT_EQ(watched.notices, (std::vector{PlayerNotice::Prepared}));
    EXPECT_EQ(watched.player->state(), media::PlayerState::Stopped);
    EXPECT_FALSE(watched.player->isPlaying());
    // The last frame stays with whoever showed it.
    EXPECT_TRUE(watched.lastFrame);
}

TEST(Player, AFileIsCountedAsPreparingUntilItsFirstFrameOrItsEnd) {
    auto clip = shortClip();
    ASSERT_FALSE(clip.empty());
    const std::size_t before = media::Player::preparingFileCount();
    {
        WatchedPlayer shown(clip.string());
        EXPECT_EQ(media::Player::preparingFileCount(), before) << "not before prepare";
        shown.player->prepare();
        EXPECT_EQ(media::Player::preparingFileCount(), before + 1);
        ASSERT_TRUE(shown.waitFor(PlayerNotice::Prepared));
        EXPECT_EQ(media::Player::preparingFileCount(), before) << "the first frame is shown";
    }
    {
        WatchedPlayer stopped(clip.string());
        stopped.player->prepare();
        stopped.player->stop();
        EXPECT_EQ(media::Player::preparingFileCount(), before);
    }
    {
        WatchedPlayer dropped(clip.string());
        dropped.player->prepare();
    }
    EXPECT_EQ(media::Player::preparingFileCount(), before) << "a player let go while preparing";
    WatchedPlayer missing((media::testing::mediaTestFolder() / "nothing-here.flv").string());
    missing.player->prepare();
    ASSERT_TRUE(missing.waitFor(PlayerNotice::Failed));
    EXPECT_EQ(media::Player::preparingFileCount(), before);
}

TEST(Player, DroppingThePlayerWhilePlayingEndsItsThreads) {
    auto clip = shortClip();
    ASSERT_FALSE(clip.empty());
    std::weak_ptr<media::Player> weak;
    {
        WatchedPlayer watched(clip.string());
        weak = watched.player;
        watched.player->play();
        ASSERT_TRUE(watched.waitFor(PlayerNotice::Prepared));
    }
    EXPECT_TRUE(weak.expired());
    // The display link and the threads hold the player no longer: the loop runs on.
    base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(100));
}

}  // namespace

namespace {

TEST(Player, AtExitThePlayersStillPlayingAreStoppedAndTheirThreadsAwaited) {
    auto clip = shortClip();
    ASSERT_FALSE(clip.empty());
    WatchedPlayer watched(clip.string());
    watched.player->play();
    ASSERT_TRUE(watched.waitFor(PlayerNotice::Prepared));
    auto& census = media::PlayerThreadCensus::shared();
    EXPECT_GE(census.running(), 1);  // the decoder at least (a short file may be read through)
    EXPECT_TRUE(census.endAll(std::chrono::seconds(10)));
    EXPECT_EQ(census.running(), 0);
}

}  // namespace
