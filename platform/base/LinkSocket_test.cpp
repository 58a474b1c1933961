#include "platform/base/LinkSocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {

using namespace std::chrono_literals;

class LinkRecorder : public ApplicationDelegate {
public:
    std::optional<bool> applicationOpenURL(const std::shared_ptr<URL>& url, const std::string& sourceApplication,
                                           const ObjectPtr&) override {
        EXPECT_TRUE(RunLoop::isMainThread());
        links.push_back(url->absoluteString() + " from " + sourceApplication);
        return true;
    }
    void didReceiveRemoteNotification(const std::shared_ptr<Dictionary>& userInfo) override {
        EXPECT_TRUE(RunLoop::isMainThread());
        auto link = as<String>(userInfo->objectForKey("link"));
        pushes.push_back(link ? link->utf8() : "");
        statesAtPush.push_back(Application::shared().state());
    }
    std::vector<std::string> links;
    std::vector<std::string> pushes;
    std::vector<ApplicationState> statesAtPush;
};

class LinkSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder_ = std::make_shared<LinkRecorder>();
        Application::shared().setDelegate(recorder_);
        Application::shared().raise(AppEvent::DidBecomeActive);
    }
    void TearDown() override { Application::shared().setDelegate({}); }

    std::filesystem::path root() const { return folder_.path() / "home"; }

    testing::TempFolder folder_{"qv-link"};
    std::shared_ptr<LinkRecorder> recorder_;
};

TEST_F(LinkSocketTest, LinksAndAppSwitchesArriveOnTheMainThreadInOrder) {
    auto socket = LinkSocket::listen(root());
    ASSERT_TRUE(socket) << socket.error().description();
    struct stat info {};
    ASSERT_EQ(::stat((*socket)->path().parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((*socket)->path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::vector<std::string> events;
    std::vector<ObserverToken> tokens;
    for (const char* name : {ApplicationDidEnterBackgroundNotification, ApplicationWillEnterForegroundNotification,
                             ApplicationDidBecomeActiveNotification})
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&](const Notification& n) { events.push_back(n.name); }));

    ASSERT_TRUE(LinkSocket::send(root(), R"({"event":"background"})"));
    ASSERT_TRUE(LinkSocket::send(root(), R"({"event":"foreground"})"));
    ASSERT_TRUE(LinkSocket::send(root(), R"({"url":"wx1234://oauth?code=1","source":"com.tencent.xin"})"));
    ASSERT_TRUE(LinkSocket::send(root(), R"({"event":"active"})"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return events.size() == 3; }, 10s));
    EXPECT_EQ(events, (std::vector<std::string>{ApplicationDidEnterBackgroundNotification,
                                                ApplicationWillEnterForegroundNotification,
                                                ApplicationDidBecomeActiveNotification}));
    EXPECT_EQ(recorder_->links, (std::vector<std::string>{"wx1234://oauth?code=1 from com.tencent.xin"}));
}

TEST_F(LinkSocketTest, BadLinesAreDroppedAndTheNextGoodOneStillArrives) {
    auto socket = LinkSocket::listen(root());
    ASSERT_TRUE(socket);
    std::string lines;
    lines += "{\"url\":\"a://" + std::string(LinkSocket::kMaxLineBytes + 10, 'x') + "\"}\n";  // too long
    lines += "this is no json\n";
    lines += "[1,2]\n";
    lines += R"({"event":"sideways"})" "\n";
    lines += R"({"url":"no scheme at all"})" "\n";
    lines += R"({"url":42})" "\n";
    lines += R"({"url":"good://after","source":"s"})";
    ASSERT_TRUE(LinkSocket::send(root(), lines));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder_->links.empty(); }, 10s));
    RunLoop::main().runPending();
    EXPECT_EQ(recorder_->links, (std::vector<std::string>{"good://after from s"}));
}

TEST_F(LinkSocketTest, APushReachesTheDelegateInTheStateOfItsMoment) {
    auto socket = LinkSocket::listen(root());
    ASSERT_TRUE(socket);
    std::string lines;
    lines += R"({"push":"no object"})" "\n";
    lines += R"({"event":"background"})" "\n";
    lines += R"({"event":"foreground"})" "\n";
    lines += R"({"push":{"link":"qv://room/1"}})" "\n";
    lines += R"({"event":"active"})" "\n";
    lines += R"({"push":{"link":"qv://home"}})";
    ASSERT_TRUE(LinkSocket::send(root(), lines));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return recorder_->pushes.size() == 2; }, 10s));
    EXPECT_EQ(recorder_->pushes, (std::vector<std::string>{"qv://room/1", "qv://home"}));
    EXPECT_EQ(recorder_->statesAtPush,
              (std::vector<ApplicationState>{ApplicationState::Inactive, ApplicationState::Active}));
}

TEST_F(LinkSocketTest, NobodyListeningStaleFilesAndASecondListener) {
    auto none = LinkSocket::send(root(), "{}");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code, LinkSocket::kNoListener);

    // A file left by a crashed run is replaced.
    const auto path = LinkSocket::pathForDataRoot(root());
    std::filesystem::create_directories(path.parent_path());
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    EXPECT_EQ(LinkSocket::send(root(), "{}").error().code, LinkSocket::kNoListener);

    auto first = LinkSocket::listen(root());
    ASSERT_TRUE(first) << first.error().description();
    auto second = LinkSocket::listen(root());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code, LinkSocket::kInUse);
    first->reset();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the socket goes with its listener";
}

TEST_F(LinkSocketTest, ARootTooLongForASocketAddressFallsBackToTheRuntimeFolder) {
    const auto deep = folder_.path() / std::string(120, 'd') / "home";
    ::setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    const auto path = LinkSocket::pathForDataRoot(deep);
    EXPECT_EQ(path.parent_path(), folder_.path());
    EXPECT_EQ(path, LinkSocket::pathForDataRoot(deep)) << "the same root, the same socket";
    EXPECT_NE(path, LinkSocket::pathForDataRoot(deep / "other"));
    auto socket = LinkSocket::listen(deep);
    ASSERT_TRUE(socket) << socket.error().description();
    ASSERT_TRUE(LinkSocket::send(deep, R"({"url":"deep://link"})"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder_->links.empty(); }, 10s));
    ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace base
