// The live-house chat as a viewer meets it: livehouse_chat_demo driven by
// room.script and comment.script against the stand-in, which plays the peer
// viewer, the anchor and the room's traffic between the script's steps
// (paced by the screenshots the script writes and its awaits).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/support/StandInSession.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/support/StandIn.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The demo as a child process of its own, its output in demo.log.
class DemoProcess {
public:
    DemoProcess(const std::vector<std::string>& arguments, const fs::path& folder,
                const std::string& program = QV_LIVEHOUSE_CHAT_DEMO)
        : folder_(folder) {
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const fs::path log = folder / "demo.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~DemoProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        return true;
    }
    // Waits for a file the script writes; false when the demo ended first or time ran out.
    bool waitForFile(const std::string& name, std::chrono::seconds limit = 90s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (fs::exists(folder_ / name) && fs::file_size(folder_ / name) > 0) return true;
            if (!running()) return fs::exists(folder_ / name);
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    int wait(std::chrono::seconds limit = 120s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
        return exited_ ? code_ : -1;
    }
    std::string log() const {
        std::ifstream in(folder_ / "demo.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path folder_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

// A POST to one of the stand-in's test controls; the reply's body.
std::string postControl(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    static auto io = net::IoThread::create("livehouse-test-http");
    net::HttpExchangeRequest request;
    request.method = "POST";
    request.host = "127.0.0.1";
    request.port = static_cast<std::uint16_t>(standIn.port());
    request.target = "/" + path;
    request.body = json;
    request.headers.emplace_back("Content-Type", "application/json");
    request.timeout = std::chrono::seconds(20);
    std::promise<std::string> reply;
    auto future = reply.get_future();
    auto running = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
        reply.set_value(response.error ? std::string() : response.body);
    });
    return future.get();
}

// How many pixels of a region are near a colour.
int pixelsNear(const gfx::Bitmap& shot, const gfx::Rect& points, gfx::Color color, double scale = 2,
               double tolerance = 0.12) {
    int count = 0;
    for (int y = int(points.minY() * scale); y < int(points.maxY() * scale) && y < shot.height(); ++y)
        for (int x = int(points.minX() * scale); x < int(points.maxX() * scale) && x < shot.width(); ++x) {
            const gfx::Color c = shot.pixel(x, y);
            if (std::abs(c.red - color.red) < tolerance && std::abs(c.green - color.green) < tolerance &&
                std::abs(c.blue - color.blue) < tolerance)
                ++count;
        }
    return count;
}

class LiveHouseChatAcceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override { ASSERT_TRUE(standIn_->ready()); }
    // QV_LIVEHOUSE_KEEP=DIR keeps the screenshots and the demo's log for looking at.
    void TearDown() override {
        if (const char* keep = std::getenv("QV_LIVEHOUSE_KEEP")) {
            std::error_code ignored;
            fs::create_directories(keep, ignored);
            for (const auto& entry : fs::directory_iterator(folder.path(), ignored))
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(),
                                  fs::copy_options::overwrite_existing, ignored);
        }
    }
    std::string post(const std::string& path, const std::string& json) {
        return postControl(*standIn_, path, json);
    }
    std::optional<gfx::Bitmap> shot(const std::string& name) {
        auto bitmap = gfx::Bitmap::readPng(folder.path() / name);
        if (!bitmap) return std::nullopt;
        return std::optional<gfx::Bitmap>(std::move(*bitmap));
    }
    // A data root as a returning viewer leaves it.
    fs::path signedInHome(const std::string& userId) {
        testing_support::StandInSession session(*standIn_);
        session.signInAs(userId);
        auto token = QVAccessToken::currentAccessToken();
        QVAccessToken::setCurrentAccessToken(nullptr, false);
        QVAccessToken::setCurrentAccessToken(
            QVAccessToken::make(userId, "QuenVarSignIn", token->tokenText(), token->secretKeyText()), true);
        QVProfile::cacheProfile(QVProfile::currentProfile());
        UserGlobalSetting::setIsFirstOpened(true);
        base::UserDefaults::standard().synchronize();
        const auto home = folder.path() / "home";
        fs::copy(base::AppFolders::dataRoot(), home, fs::copy_options::recursive);
        return home;
    }
    static std::string line(int n) { return "第" + std::to_string(n) + "句"; }
    void emitLines(int from, int to) {
        for (int n = from; n <= to; ++n)
            post("__test/chat/emit", R"({"roomId":"30001","event":"chatMessage","data":{"roomid":30001,"body":)"
                                     R"({"i":"10232","n":"观众乙","m":")" + line(n) + R"("}}})");
    }

    // The end of a burst of traffic: an online count the script awaits.
    void emitOnline(int count) {
        post("__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":)" +
                                     std::to_string(count) + "}}");
    }
    bool serverLogged(const std::string& fragment) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            if (realtime_testing::get(*standIn_, "__test/chat/state").find(fragment) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::testing::TempFolder folder;
};

std::unique_ptr<testing_support::StandIn> LiveHouseChatAcceptance::standIn_;

// In the app: 观众甲 opens live house 30001 from Discover's search.
TEST_F(LiveHouseChatAcceptance, AViewerChatsSendsAHornReadsBackAndWatchesTheDanmaku) {
    post("__test/chat/peer/stop", "{}");
    post("__test/room/balance", R"({"uid":10231,"coins":50000})");
    post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    const auto home = signedInHome("10231");
    DemoProcess demo({"--headless", "--home", home.string(), "--api", standIn_->baseUrl(), "--script",
                      std::string(QV_LIVEHOUSE_SCRIPTS) + "/chat-room.script"},
                     folder.path(), QV_QUENVAR_PATH);
    ASSERT_TRUE(demo.waitForFile("01-room.png")) << demo.log();
    // The peer enters and says hello.
    post("__test/chat/peer", R"({"roomId":"30001","userId":10232,"events":[{"afterMs":300,"event":"Chat",)"
                             R"("data":{"m":"大家好","ai":"10201","r":"30001"}}]})");
    // The horn has gone out once the server has taken it.
    ASSERT_TRUE(demo.waitForFile("03-sent.png")) << demo.log();
    ASSERT_TRUE(serverLogged(R"("event":"GoldHorn")"));
    emitOnline(888);
    ASSERT_TRUE(demo.waitForFile("05-too-long.png")) << demo.log();
    // Enough lines to read back through.
    emitLines(1, 20);
    ASSERT_TRUE(demo.waitForFile("06-reading.png")) << demo.log();
    // New lines arrive while the viewer reads; a horn after them shows they are in.
    emitLines(21, 25);
    emitOnline(520);
    ASSERT_TRUE(demo.waitForFile("09-fullscreen.png")) << demo.log();
    // In full screen: a dear gift is announced, the peer's and then the anchor's lines fly.
    post("__test/room/balance", R"({"uid":10232,"coins":20000})");
    post("__test/chat/peer", R"({"roomId":"30001","userId":10232,"events":[{"afterMs":100,"event":"SendGift",)"
                             R"("data":{"g":"20","q":50,"ti":"10201","r":"30001"}},{"afterMs":300,"event":"Chat",)"
                             R"("data":{"m":"好听","ai":"10201","r":"30001"}}]})");
    post("__test/chat/peer", R"({"roomId":"30001","userId":10201,"events":[{"afterMs":1500,"event":"Chat",)"
                             R"("data":{"m":"欢迎大家","ai":"10201","r":"30001"}}]})");
    // Once the server has taken the anchor's line, everything before it is on its way to the viewer.
    ASSERT_TRUE(serverLogged(R"("m":"欢迎大家")"));
    emitOnline(1314);
    const int code = demo.wait();
    ASSERT_EQ(code, 0) << demo.log();

    // What the chat server recorded of the viewer: two lines, one horn, never the 31 characters.
    const std::string state = realtime_testing::get(*standIn_, "__test/chat/state");
    EXPECT_NE(state.find(R"("event":"Chat","data":{"m":"我来了")"), std::string::npos);
    EXPECT_NE(state.find(R"("m":"回来了")"), std::string::npos);
    EXPECT_NE(state.find(R"("event":"GoldHorn","data":{"m":"喇叭来了")"), std::string::npos);
    EXPECT_EQ(state.find("好好好好好好好好好好好好好好好好好好好好好好好好好好好好好好好"), std::string::npos);
    const std::string balance = realtime_testing::get(*standIn_, "__test/room/state?uid=10231");
    EXPECT_NE(balance.find(R"("coins":48000)"), std::string::npos) << balance;

    // The pictures, as a viewer sees them.
    auto horn = shot("04-horn.png");
    ASSERT_TRUE(horn);
    // The horn's yellow letters cross the horn band at the bottom of the video.
    EXPECT_GT(pixelsNear(*horn, {0, 151, 375, 60}, gfx::Color::fromRgb(0xF2EA6E)), 20);
    auto danmaku = shot("10-danmaku.png");
    ASSERT_TRUE(danmaku);
    // The anchor's line flies in orange; the gift's banner crosses the top band. The
    // window is turned landscape-right, so the band's 46 points lie along the shot's right edge.
    EXPECT_GT(pixelsNear(*danmaku, {0, 46, 375, 560}, gfx::Color::fromRgb(0xF39700)), 20);
    EXPECT_GT(pixelsNear(*danmaku, {375 - 46, 0, 46, 667}, gfx::Color::fromRgb(0x82EFEF)), 10);
}

TEST_F(LiveHouseChatAcceptance, TheCommentBarRidesTheKeyboardGrowsSwapsDeletesAndSends) {
    DemoProcess demo({"--headless", "--home", (folder.path() / "home").string(), "--api", standIn_->baseUrl(), "--page",
                      "comment", "--script", std::string(QV_LIVEHOUSE_SCRIPTS) + "/comment.script"},
                     folder.path());
    ASSERT_EQ(demo.wait(), 0) << demo.log();
    auto keyboard = shot("c1-keyboard.png");
    ASSERT_TRUE(keyboard);
    // The white bar rests on the keyboard's top (451): its field's border shows just above.
    EXPECT_GT(pixelsNear(*keyboard, {15, 411, 300, 40}, gfx::Color::whiteColor(), 2, 0.02), 1000);
    auto grown = shot("c2-grown.png");
    ASSERT_TRUE(grown);
    EXPECT_GT(pixelsNear(*grown, {15, 380, 300, 70}, gfx::Color::whiteColor(), 2, 0.02), 4000);
}

} // namespace
