// Photo posting as 看客老王 meets it: fansgroup_demo's new-post menu driven by
// script against the stand-in (no screen of the app offers posting yet), a
// library of twelve pictures in "Camera Roll" told apart by their widths. A
// post picked, previewed and edited reaches the stand-in in picking order; a
// run killed while its second picture is held at the stand-in is finished,
// once, by the app's next launch on the same home after its MQTT connection;
// uploads dropped twice finish after the back-off.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageDecoding.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/ShotPixels.h"
#include "tests/support/StandIn.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kUser = "10101"; // 看客老王
constexpr int kPictures = 12;
constexpr const char* kUploadPath = "v1/fw/single_upload";
constexpr const char* kTextPath = "v2/fw/send/pic_text";

// Picture k (1 to 12) is 700 + 10k wide, in a colour of its own; the newest
// first, so it stands at place k of the album grid (place 0 is the camera).
int pictureWidth(int k) { return 700 + 10 * k; }
gfx::Color pictureColor(int k) { return gfx::Color::fromHsb(static_cast<double>(k) / kPictures, 0.8, 0.9); }

// The album grid: four columns of (375 - 20) / 4 points under the 44-point bar.
constexpr double kGridSide = (375.0 - 20) / 4;
gfx::Rect gridItem(int place) {
    return {4 + (place % 4) * (kGridSide + 4), 48 + (place / 4) * (kGridSide + 4), kGridSide, kGridSide};
}
// A tap on a place's check mark, or on its picture.
std::string checkPlace(int place) {
    const auto item = gridItem(place);
    return "tap " + std::to_string(item.maxX() - 17) + " " + std::to_string(item.minY() + 17) + "\n";
}
std::string openPlace(int place) {
    const auto item = gridItem(place);
    return "tap " + std::to_string(item.minX() + 30) + " " + std::to_string(item.midY() + 20) + "\n";
}
// The composer's grid: three columns from x 14, 109 points square with 10 between, from y 238.
gfx::Rect composerItem(int index) {
    return {14 + (index % 3) * 119.0, 238 + (index / 3) * 119.0, 109, 109};
}

class PhotoPostingAcceptance : public testing_support::HeadlessAppTest {
protected:
    PhotoPostingAcceptance() : HeadlessAppTest("photopost-acceptance") {}

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        clearFaults();
        const fs::path album = library() / "Camera Roll";
        fs::create_directories(album);
        const auto newest = fs::file_time_type::clock::now();
        for (int k = 1; k <= kPictures; ++k) {
            gfx::Bitmap picture(pictureWidth(k), 800);
            picture.fill(pictureColor(k));
            auto jpeg = gfx::encodeJpeg(picture, 0.9);
            ASSERT_TRUE(jpeg);
            const fs::path file = album / ("IMG_" + std::to_string(100 + k) + ".jpg");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
            fs::last_write_time(file, newest - std::chrono::minutes(k));
        }
    }
    void TearDown() override {
        for (pid_t pid : running_) {
            ::kill(pid, SIGKILL);
            finish(pid);
        }
        clearFaults();
        // QV_PHOTOPOST_SHOTS=DIR keeps the screenshots for a look by eye.
        testing_support::keepShots("QV_PHOTOPOST_SHOTS", folder_.path());
    }

    fs::path library() const { return folder_.path() / "Photos"; }
    void fault(const std::string& json) const {
        ASSERT_FALSE(realtime_testing::post(*standIn_, "__test/fault", json).empty());
    }
    void clearFaults() const { realtime_testing::post(*standIn_, "__test/fault/clear", "{}"); }
    std::shared_ptr<base::Dictionary> data(const std::string& path) const {
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, path));
        auto envelope = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto response = envelope ? envelope->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
    }
    // 看客老王's posts at the stand-in, oldest first.
    std::vector<std::shared_ptr<base::Dictionary>> posts() const {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto all = data(std::string("__test/fw/posts?uid=") + kUser);
        auto list = all ? all->objectForKeyAs<base::Array>("posts") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (auto post = base::as<base::Dictionary>(list->objectAtIndex(i))) out.push_back(post);
        return out;
    }
    static std::string text(const std::shared_ptr<base::Dictionary>& post, const char* key) {
        auto value = post ? post->objectForKey(key) : nullptr;
        if (auto s = base::as<base::String>(value)) return s->utf8();
        if (auto n = base::as<base::Number>(value)) return n->stringValue();
        return {};
    }
    static bool finished(const std::shared_ptr<base::Dictionary>& post) {
        auto value = post ? post->objectForKeyAs<base::Number>("finished") : nullptr;
        return value && value->boolValue();
    }
    // The widths of a post's pictures in "i" order.
    static std::vector<int> widths(const std::shared_ptr<base::Dictionary>& post) {
        std::vector<int> out;
        auto pics = post ? post->objectForKeyAs<base::Array>("pics") : nullptr;
        for (std::size_t i = 0; pics && i < pics->count(); ++i) {
            auto pic = base::as<base::Dictionary>(pics->objectAtIndex(i));
            auto width = pic ? pic->objectForKeyAs<base::Number>("width") : nullptr;
            out.push_back(width ? width->intValue() : -1);
        }
        return out;
    }
    // Requests the stand-in took under a path, faulted ones included.
    long long requests(const std::string& path) const {
        auto reply = base::Json::parse(realtime_testing::get(*standIn_, "__test/requests?path=" + path));
        auto body = reply ? base::as<base::Dictionary>(*reply) : nullptr;
        auto count = body ? body->objectForKeyAs<base::Number>("count") : nullptr;
        return count ? count->longLongValue() : -1;
    }
    // The rows of the user's publish queue in a home; -1 when it cannot be read.
    static int storedPosts(const fs::path& home) {
        const fs::path file = home / "Documents" / "DB" / kUser / "publishQueue.sqlit";
        sqlite3* db = nullptr;
        int rows = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM publish_item", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                rows = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }

    // fansgroup_demo's post page over `home` on `script`; its process id.
    pid_t startDemo(const fs::path& home, const std::string& name, const std::string& script) {
        const pid_t pid = startNamedScript(QV_FANSGROUP_DEMO, home, name, script,
                                           {"--page", "post", "--user", kUser, "--photo-library", library().string()});
        if (pid > 0) running_.push_back(pid);
        return pid;
    }
    int finishRun(pid_t pid) {
        std::erase(running_, pid);
        return finish(pid);
    }
    // Waits while `app` runs until `done` holds (false once it ended first or after three minutes).
    static bool whileRunning(pid_t app, const std::function<bool()>& done) {
        auto ended = [app] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(app), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == app;
        };
        bool held = false;
        testing_support::runUntil(
            [&] {
                held = done();
                return held || ended();
            },
            180s);
        return held;
    }
    bool killNow(pid_t app) {
        std::erase(running_, app);
        if (::kill(app, SIGKILL) != 0) return false;
        int status = 0;
        return ::waitpid(app, &status, 0) == app && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The menu's "相册" button, then the album entry's grid.
    static std::string toAlbum() { return "settle\ntap 81 514\nawait \"Camera Roll\" 60\nsettle\n"; }
    // The composer's "发布", and the switch to the follow tab that follows it.
    static std::string send() { return "tap \"发布\"\nawait \"switchToHomeTab 0\" 120\n"; }
    // The queue's outcome on the demo's page, however long a loaded machine takes.
    static std::string sent() { return "await \"已发布 1\" 240\n"; }
    static std::string heldUntilKilled() { return "# the test ends this run\nawait \"（本次运行由测试结束）\" 400\n"; }

    std::vector<pid_t> running_;
};

TEST_F(PhotoPostingAcceptance, PicturesPickedPreviewedAndEditedArePostedInPickingOrder) {
    const auto home = signedInHome(kUser, "home");
    const auto before = posts().size();
    // Check four pictures (3, 1, 4, 2), open picture 1 in the preview, uncheck
    // it there, confirm; the composer holds 3, 4 and 2. Type, add an
    // emoticon, remove picture 4, send.
    const std::string script =
        toAlbum() + "screenshot " + shotPath("album.png") + "\n" + checkPlace(3) + checkPlace(1) + checkPlace(4) +
        checkPlace(2) + "settle\nexpect \"4/9 确定\"\n" + openPlace(1) + "settle\nexpect \"4/9\"\nscreenshot " +
        shotPath("preview-select.png") + "\ntap 343 32\nsettle\nexpect \"3/9\"\ntap \"确定\"\nawait \"照片动态\" 60\n"
        "settle\nexpect \"3/9\"\nscreenshot " + shotPath("composer.png") +
        "\ntap 187 100\ntype \"周末的照片\"\nsettle\ntap 34 429\nsettle\ntap 26 473\nsettle\ntap 349 249\nsettle\n"
        "expect \"2/9\"\nscreenshot " + shotPath("composer-edited.png") + "\n" + send() + sent() + "settle\n"
        "screenshot " + shotPath("menu.png") + "\n";
    const pid_t demo = startDemo(home, "pick", script);
    ASSERT_GT(demo, 0);
    ASSERT_EQ(finishRun(demo), 0) << log("pick");

    auto all = posts();
    ASSERT_EQ(all.size(), before + 1) << log("pick");
    const auto post = all.back();
    EXPECT_TRUE(finished(post));
    EXPECT_EQ(widths(post), (std::vector<int>{pictureWidth(3), pictureWidth(2)}));
    EXPECT_TRUE(std::regex_match(text(post, "content"), std::regex(R"(周末的照片\[[^\[\]]+\])"))) << text(post, "content");
    EXPECT_EQ(storedPosts(home), 0);

    // The shots as a user sees them: the menu's three pictures, the preview
    // of picture 1 under its bar, the composer's pictures in picking order.
    auto menu = gfx::Bitmap::readPng(shot("menu.png"));
    ASSERT_TRUE(menu);
    const std::pair<double, gfx::Color> kinds[] = {{81, gfx::Color::fromRgb(0xFFA000)},
                                                   {187.5, gfx::Color::fromRgb(0x3D9EF5)},
                                                   {294, gfx::Color::fromRgb(0xFF6178)}};
    for (const auto& [x, color] : kinds)
        EXPECT_GT(testing_support::pixelsLike(*menu, color, {x - 20, 494, 40, 40}, 0.08), 400) << x;
    auto preview = gfx::Bitmap::readPng(shot("preview-select.png"));
    ASSERT_TRUE(preview);
    EXPECT_GT(testing_support::pixelsLike(*preview, pictureColor(1), {137, 283, 100, 100}, 0.06), 9000);
    EXPECT_GT(testing_support::pixelsLike(*preview, gfx::Color::fromRgb(0xF2F2F2), {100, 10, 175, 44}, 0.02), 7000);
    auto composer = gfx::Bitmap::readPng(shot("composer.png"));
    ASSERT_TRUE(composer);
    const int picked[] = {3, 4, 2};
    for (int i = 0; i < 3; ++i) {
        const auto item = composerItem(i + 1);
        EXPECT_GT(testing_support::pixelsLike(*composer, pictureColor(picked[i]),
                                              {item.minX() + 20, item.minY() + 30, 60, 60}, 0.06),
                  3000)
            << "picture " << picked[i];
    }
}

TEST_F(PhotoPostingAcceptance, APostKilledMidwayIsFinishedOnceByTheNextLaunch) {
    const auto home = signedInHome(kUser, "home");
    const auto before = posts().size();
    // The first picture goes through; the second is held at the stand-in.
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1,"count":1})");
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":600000})");
    const std::string script = toAlbum() + checkPlace(5) + checkPlace(6) + checkPlace(7) + checkPlace(8) +
                               "settle\ntap \"4/9 确定\"\nawait \"照片动态\" 60\nsettle\nexpect \"4/9\"\n"
                               "tap 187 100\ntype \"第二组\"\nsettle\n" + send() + heldUntilKilled();
    const pid_t demo = startDemo(home, "killed", script);
    ASSERT_GT(demo, 0);
    ASSERT_TRUE(whileRunning(demo, [&] {
        auto all = posts();
        return all.size() > before && widths(all.back()).size() == 1;
    })) << log("killed");
    ASSERT_TRUE(killNow(demo));
    ASSERT_EQ(storedPosts(home), 1) << "the post waits in the user's store";
    const auto textSteps = requests(kTextPath);
    clearFaults();

    // The app over the same home resumes it on its MQTT connection.
    const pid_t app = startNamedScript(QV_QUENVAR_PATH, home, "relaunch", "settle\n" + heldUntilKilled(), statsAndHosts());
    ASSERT_GT(app, 0);
    running_.push_back(app);
    ASSERT_TRUE(whileRunning(app, [&] {
        auto all = posts();
        return all.size() > before && finished(all.back()) && storedPosts(home) == 0;
    })) << log("relaunch");
    ASSERT_TRUE(killNow(app));

    auto all = posts();
    ASSERT_EQ(all.size(), before + 1) << "one post";
    EXPECT_EQ(widths(all.back()), (std::vector<int>{pictureWidth(5), pictureWidth(6), pictureWidth(7), pictureWidth(8)}));
    EXPECT_EQ(text(all.back(), "content"), "第二组");
    EXPECT_EQ(requests(kTextPath), textSteps) << "the text went once";
    EXPECT_EQ(storedPosts(home), 0);
}

TEST_F(PhotoPostingAcceptance, UploadsDroppedTwiceFinishAfterTheBackOff) {
    const auto home = signedInHome(kUser, "home");
    const auto before = posts().size();
    const auto uploads = requests(kUploadPath);
    fault(R"({"path":"v1/fw/single_upload","mode":"drop","count":2})");
    const std::string script = toAlbum() + checkPlace(9) + checkPlace(10) +
                               "settle\ntap \"2/9 确定\"\nawait \"照片动态\" 60\nsettle\nexpect \"2/9\"\n" + send() + sent();
    const pid_t demo = startDemo(home, "dropped", script);
    ASSERT_GT(demo, 0);
    ASSERT_EQ(finishRun(demo), 0) << log("dropped");
    auto all = posts();
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_TRUE(finished(all.back()));
    EXPECT_EQ(widths(all.back()), (std::vector<int>{pictureWidth(9), pictureWidth(10)}));
    EXPECT_EQ(requests(kUploadPath), uploads + 4) << "two dropped, two taken";
    EXPECT_EQ(storedPosts(home), 0);
}

} // namespace
