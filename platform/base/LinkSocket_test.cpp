#include "platform/base/LinkSocket.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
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

sockaddr_un linkTestAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// A connection that sends the start of a line and holds it; -1 when the
// listener did not take it within the guard.
int holdHalfLine(const std::filesystem::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address = linkTestAddress(path);
    const auto guard = std::chrono::steady_clock::now() + 10s;
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno != EAGAIN || std::chrono::steady_clock::now() > guard) {
            ::close(fd);
            return -1;
        }
        ::poll(nullptr, 0, 10);
    }
    const char half[] = R"({"url":"held://)";
    if (::send(fd, half, sizeof(half) - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(half) - 1)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the other side closed `fd` within the guard (past any answer it wrote).
bool closedByPeer(int fd) {
    while (true) {
        pollfd one{fd, POLLIN, 0};
        if (::poll(&one, 1, 10'000) <= 0) return false;
        char chunk[256];
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got > 0) continue;
        // A close with our bytes unread resets the connection.
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }
}

// Log lines written while it lives.
class CapturedLog {
public:
    CapturedLog() : previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>(
            "captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_));
        logger->set_pattern("%v");
        spdlog::set_default_logger(logger);
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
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
    auto sent = LinkSocket::send(root(), lines);
    ASSERT_FALSE(sent) << "the sender hears that lines were refused";
    EXPECT_EQ(sent.error().code, LinkSocket::kRefused);
    EXPECT_EQ(sent.error().localizedDescription(), "over the length limit") << "the first refusal is named";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder_->links.empty(); }, 10s));
    RunLoop::main().runPending();
    EXPECT_EQ(recorder_->links, (std::vector<std::string>{"good://after from s"}));
}

// Each refusal reaches the sender with its reason; a taken line is answered as taken.
TEST_F(LinkSocketTest, ARefusedLineIsAnsweredAsRefusedWithItsReason) {
    auto socket = LinkSocket::listen(root());
    ASSERT_TRUE(socket);
    struct Case {
        std::string line;
        const char* reason;  // nullptr: taken
    };
    const std::vector<Case> cases{
        {R"({"url":"a://)" + std::string(70'000, 'x') + R"("})", "over the length limit"},
        {"this is no json", "not JSON"},
        {R"({"event":"sideways"})", "an unknown event"},
        {R"({"url":"no scheme at all"})", "a link that cannot be read"},
        {R"({"url":"taken://one","source":"s"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        auto sent = LinkSocket::send(root(), c.line);
        if (!c.reason) {
            EXPECT_TRUE(sent) << sent.error().description();
            continue;
        }
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error().code, LinkSocket::kRefused);
        EXPECT_EQ(sent.error().localizedDescription(), c.reason);
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder_->links.empty(); }, 10s));
    RunLoop::main().runPending();
    EXPECT_EQ(recorder_->links, (std::vector<std::string>{"taken://one from s"}));
}

// A sender that stopped waiting before the app answered (it has already told
// its user the link failed) gets nothing done behind its back.
TEST_F(LinkSocketTest, ALineWhoseSenderGaveUpIsNotActedOn) {
    auto socket = LinkSocket::listen(root());
    ASSERT_TRUE(socket);
    for (int how : {SHUT_RD, SHUT_RDWR}) {
        RunLoop::main().runPending();
        LinkSocket::resetDropLogForTesting();
        CapturedLog log;
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = linkTestAddress((*socket)->path());
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        const std::string line = R"({"url":"given-up://)" + std::to_string(how) + "\"}\n";
        if (how == SHUT_RD) {
            // It stopped reading: any answer now fails.
            ::shutdown(fd, SHUT_RD);
            ASSERT_EQ(::send(fd, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
            EXPECT_TRUE(closedByPeer(fd));
            ::close(fd);
        } else {
            // It wrote, then went away before any answer. It stops reading
            // first: a close alone may come after the answer on a busy machine.
            ::shutdown(fd, SHUT_RD);
            ASSERT_EQ(::send(fd, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
            ::close(fd);
        }
        auto saidSo = [&] {
            for (const auto& logged : log.lines())
                if (logged.find("dropped a line (its sender gave up waiting)") != std::string::npos) return true;
            return false;
        };
        EXPECT_TRUE(RunLoop::main().runUntil(saidSo, 10s)) << how;
    }
    // A later sender that waits is served, after the ones that gave up.
    ASSERT_TRUE(LinkSocket::send(root(), R"({"url":"waited://yes","source":"s"})"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder_->links.empty(); }, 10s));
    RunLoop::main().runPending();
    EXPECT_EQ(recorder_->links, (std::vector<std::string>{"waited://yes from s"}));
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
    auto sent = LinkSocket::send(root(), lines);
    ASSERT_FALSE(sent) << "the push that is no object is refused";
    EXPECT_EQ(sent.error().localizedDescription(), "a push that is not a JSON object");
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

TEST_F(LinkSocketTest, AFloodOfHeldConnectionsCannotKeepANewLineWaiting) {
    // Idle connections are never timed out here: only the limit makes room.
    auto socket = LinkSocket::listen(root(), {std::chrono::minutes(10), 16});
    ASSERT_TRUE(socket) << socket.error().description();
    std::vector<int> held;
    for (int i = 0; i < 40; ++i) {
        int fd = holdHalfLine((*socket)->path());
        ASSERT_GE(fd, 0) << "connection " << i << " was kept waiting";
        held.push_back(fd);
    }
    auto sent = LinkSocket::send(root(), R"({"url":"good://through","source":"s"})", 10s);
    ASSERT_TRUE(sent) << sent.error().description();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !recorder_->links.empty(); }, 10s));
    EXPECT_EQ(recorder_->links, (std::vector<std::string>{"good://through from s"}));
    // The oldest of the flood made room; none of the half-lines became a link.
    EXPECT_TRUE(closedByPeer(held.front()));
    for (int fd : held) ::close(fd);
    RunLoop::main().runPending();
    EXPECT_EQ(recorder_->links.size(), 1u);
}

TEST_F(LinkSocketTest, AConnectionWithoutALineEndIsClosedAfterTheIdleTimeOut) {
    auto socket = LinkSocket::listen(root(), {100ms, 16});
    ASSERT_TRUE(socket);
    int fd = holdHalfLine((*socket)->path());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(closedByPeer(fd)) << "the listener closes a connection that sends no complete line";
    ::close(fd);
    RunLoop::main().runPending();
    EXPECT_TRUE(recorder_->links.empty()) << "the half line is dropped";
}

TEST_F(LinkSocketTest, SendGivesUpWhenTheListenerNeverTakesTheLine) {
    // A listener that never accepts: the line sits in its backlog.
    const auto path = LinkSocket::pathForDataRoot(root());
    std::filesystem::create_directories(path.parent_path());
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = linkTestAddress(path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    // The first fills the backlog, so the second cannot even connect.
    for (int i = 0; i < 2; ++i) {
        auto sent = LinkSocket::send(root(), R"({"url":"never://taken"})", 200ms);
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error().code, LinkSocket::kTimedOut) << i << ": " << sent.error().description();
    }
    ::close(listener);
    ::unlink(path.c_str());
}

TEST_F(LinkSocketTest, DroppedLinesAreLoggedAtMostOnceASecondWithTheirCount) {
    ScopedVirtualClock clock;
    // Whatever earlier listeners dropped is counted first, then forgotten.
    RunLoop::main().runPending();
    LinkSocket::resetDropLogForTesting();
    CapturedLog log;
    for (int i = 0; i < 1000; ++i) LinkSocket::handleLine("garbage that is no json");
    RunLoop::main().runPending();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("dropped a line (not JSON)"), std::string::npos) << log.lines()[0];
    clock.advance(999ms);
    EXPECT_EQ(log.lines().size(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("dropped 999 more line(s)"), std::string::npos) << log.lines()[1];
    // Quiet for a second: the next drop is logged at once again.
    clock.advance(2s);
    LinkSocket::handleLine("[1]");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[2].find("not a JSON object"), std::string::npos) << log.lines()[2];
}

} // namespace
} // namespace base
