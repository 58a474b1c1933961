// Live streams in the shapes real encoders and relays send, served by the
// stand-in at their own pace: timestamps that start again, a second file
// header, a track that stops for a while, sound first and pictures later, a
// codec that changes. Each is played to its end: pictures and sound go on
// through the change (no freeze, no silence), or the stream fails saying why.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/media/MediaError.h"
#include "platform/media/Player.h"
#include "platform/media/testing/MediaTestFiles.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using media::PlayerNotice;

constexpr double kShapeFrameRate = 25;

// A player of one shaped stream, with what it showed and played written down.
struct ShapeWatch {
    std::shared_ptr<media::Player> player;
    std::vector<PlayerNotice> notices;
    std::optional<base::Error> error;
    std::set<std::pair<int, int>> sizes;
    std::vector<double> shownPts;
    std::mutex mutex;
    double soundSeconds = 0;  // handed to the sound device (device thread)

    explicit ShapeWatch(const std::string& url) {
        media::testing::useSilentAudio();
        player = media::Player::create(url);
        player->setNoticeHandler([this](PlayerNotice notice, const base::Error* e) {
            notices.push_back(notice);
            if (e) error = *e;
        });
        player->setFrameHandler([this](const std::shared_ptr<const gfx::Bitmap>& frame) {
            sizes.insert({frame->width(), frame->height()});
        });
        player->setPresentObserver([this](double pts, double) { shownPts.push_back(pts); });
        player->setAudioTap([this](double, std::span<const std::int16_t> samples, int channels, int rate) {
            std::lock_guard lock(mutex);
            soundSeconds += static_cast<double>(samples.size()) / channels / rate;
        });
    }

    bool ended() const {
        return std::find_if(notices.begin(), notices.end(), [](PlayerNotice n) {
                   return n == PlayerNotice::Completed || n == PlayerNotice::Failed;
               }) != notices.end();
    }
    double sound() {
        std::lock_guard lock(mutex);
        return soundSeconds;
    }
};

std::string urlEscaped(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

class PlayerShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override { ASSERT_TRUE(standIn_->ready()); }

    // The pattern with sound, `seconds` long, a key frame every second.
    static std::filesystem::path pattern(const std::string& name, double seconds, const std::string& codec) {
        const std::string length = std::to_string(seconds);
        return media::testing::makeMediaFile(
            name, "-f lavfi -i testsrc2=s=" + std::string(codec == "flv" ? "176x144" : "160x120") +
                      ":r=25:d=" + length + " -f lavfi -i sine=frequency=440:sample_rate=" + std::string(codec == "flv" ? "22050" : "44100") +
                      ":duration=" + length +
                      " -c:v " + (codec == "flv" ? "flv" : "libx264 -preset ultrafast -pix_fmt yuv420p") +
                      " -g 25 -c:a aac -ac 1 -shortest");
    }

    static std::string shapedUrl(const std::vector<std::filesystem::path>& files, const std::string& shape) {
        std::string url = standIn_->baseUrl() + "__test/shaped.flv?";
        for (const auto& file : files) url += "file=" + urlEscaped(file.string()) + "&";
        return url + shape;
    }

    static inline std::unique_ptr<testing_support::StandIn> standIn_;
};

TEST_F(PlayerShapes, StreamsThatRestartStopATrackOrChangeCodecPlayOnOrSayWhy) {
    const auto twelve = pattern("shape-12.flv", 12, "h264");
    const auto sixteen = pattern("shape-16.flv", 16, "h264");
    const auto six = pattern("shape-6.flv", 6, "h264");
    const auto sorenson = pattern("shape-6-flv1.flv", 6, "flv");
    ASSERT_FALSE(twelve.empty() || sixteen.empty() || six.empty() || sorenson.empty()) << "ffmpeg could not make the streams";
    struct Case {
        const char* name;
        std::vector<std::filesystem::path> files;
        const char* shape;
        double pictureSeconds;  // of pictures sent
        double soundSeconds;    // of sound sent
        double firstPicture;    // media time of the first picture (the pictures start late)
        std::set<std::pair<int, int>> sizes;
        const char* failure;  // in the error's text; nullptr: plays to its end
    };
    const std::set<std::pair<int, int>> small = {{160, 120}};
    const Case cases[] = {
        {"timestamps restart from 0", {twelve}, "restartAt=3000,6000,9000", 12, 12, 0, small, nullptr},
        {"a second file header mid-stream", {twelve}, "headerAt=4000,8000", 12, 12, 0, small, nullptr},
        // A track lost for ten seconds.
        {"pictures stop while the sound goes on", {sixteen}, "dropVideo=3000-13000", 6, 16, 0, small, nullptr},
        {"the sound stops while pictures go on", {sixteen}, "dropAudio=3000-13000", 16, 6, 0, small, nullptr},
        {"sound first, pictures later", {twelve}, "dropVideo=0-5000", 7, 12, 5, small, nullptr},
        {"the video codec changes", {six, sorenson}, "", 12, 12, 0, {{160, 120}, {176, 144}}, nullptr},
        {"the video codec changes to one nobody decodes", {twelve}, "videoCodec=12@5000", 5, 5, 0, small,
         "video track (unknown codec 12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeWatch watch(shapedUrl(c.files, c.shape));
        watch.player->play();
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return watch.ended(); }, 60s))
            << "still " << static_cast<int>(watch.player->state()) << " after " << watch.shownPts.size()
            << " pictures and " << watch.sound() << " s of sound";
        // Most of what was sent was shown and heard: nothing froze or fell silent
        // (a loaded machine may drop a few late pictures).
        const double shown = static_cast<double>(watch.shownPts.size());
        EXPECT_GE(shown, 0.75 * c.pictureSeconds * kShapeFrameRate) << "pictures shown";
        EXPECT_GE(watch.sound(), 0.75 * c.soundSeconds) << "seconds of sound played";
        EXPECT_EQ(watch.sizes, c.sizes);
        if (c.firstPicture > 0 && !watch.shownPts.empty()) {
            EXPECT_GE(watch.shownPts.front(), c.firstPicture - 0.1);
        }
        if (c.failure) {
            EXPECT_EQ(watch.notices.back(), PlayerNotice::Failed);
            ASSERT_TRUE(watch.error);
            EXPECT_EQ(watch.error->code, int(media::MediaErrorCode::NoDecodableStream));
            EXPECT_NE(watch.error->description().find(c.failure), std::string::npos) << watch.error->description();
        } else {
            EXPECT_EQ(watch.notices.back(), PlayerNotice::Completed)
                << (watch.error ? watch.error->description() : std::string());
            // While one track plays the other is waited for without a spinner.
            EXPECT_EQ(std::count(watch.notices.begin(), watch.notices.end(), PlayerNotice::Stalled), 0);
        }
    }
}

}  // namespace
