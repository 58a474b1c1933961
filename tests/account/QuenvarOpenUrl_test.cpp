// The real executable: `quenvar --open-url` hands a WeChat return link to a
// running headless quenvar on the same data root, whose WeChat adapter takes
// it (the log names the adapter, never the link), also while other local
// connections flood its socket; with nothing running it exits 3, and when
// the listener never takes the link it gives up with 4, saying so.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/LinkSocket.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/support/StandIn.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A child process whose stdout and stderr come back through one pipe.
struct QuenvarChild {
    pid_t pid = -1;
    int output = -1;
    std::string text;

    bool start(const std::vector<std::string>& arguments) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        std::vector<std::string> all{QV_QUENVAR_PATH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int failed = posix_spawn(&pid, QV_QUENVAR_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        output = pipeFds[0];
        return failed == 0;
    }

    // Reads output until it holds `needle` or the guard passes (false then).
    bool readUntil(const std::string& needle, std::chrono::milliseconds guard = 120s) {
        auto deadline = std::chrono::steady_clock::now() + guard;
        while (text.find(needle) == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{output, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
            char chunk[4096];
            ssize_t got = ::read(output, chunk, sizeof(chunk));
            if (got <= 0) return text.find(needle) != std::string::npos;
            text.append(chunk, static_cast<std::size_t>(got));
        }
        return true;
    }

    // Reads to the end and returns the exit status.
    int wait() {
        readUntil(std::string(1, '\0'), 120s);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ~QuenvarChild() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        if (output >= 0) ::close(output);
    }
};

// A local socket at the app's link socket address (not connected yet).
int linkSocketAt(const std::string& home, sockaddr_un& address) {
    const auto path = base::LinkSocket::pathForDataRoot(home);
    address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

TEST(QuenvarOpenUrl, WithNothingRunningExitsThreeAndSaysSo) {
    base::testing::TempFolder folder("qv-open-url");
    const std::string home = (folder.path() / "home").string();
    QuenvarChild forward;
    ASSERT_TRUE(forward.start({"--home", home, "--open-url", "wx00000000000000b2://oauth?code=abc"}));
    EXPECT_EQ(forward.wait(), 3);
    EXPECT_NE(forward.text.find("no running quenvar uses " + home), std::string::npos) << forward.text;
}

TEST(QuenvarOpenUrl, ARunningQuenvarHandsAForwardedWeChatLinkToItsAdapter) {
    testing_support::StandIn standIn;
    ASSERT_TRUE(standIn.ready());
    base::testing::TempFolder folder("qv-open-url");
    const std::string home = (folder.path() / "home").string();
    QuenvarChild app;
    ASSERT_TRUE(app.start({"--headless", "--home", home, "--api", standIn.baseUrl()}));
    ASSERT_TRUE(app.readUntil("starting offscreen")) << app.text;

    const std::string secretCode = "c0de5ecret0f0rwarded";
    QuenvarChild forward;
    ASSERT_TRUE(forward.start({"--home", home, "--open-url",
                               "wx00000000000000b2://oauth?errCode=0&state=s&code=" + secretCode}));
    EXPECT_EQ(forward.wait(), 0) << forward.text;
    ASSERT_TRUE(app.readUntil("QVTPPWeChat took a return link")) << app.text;
    EXPECT_EQ(app.text.find(secretCode), std::string::npos) << "the log never holds the link";
    EXPECT_EQ(app.text.find("wx00000000000000b2://"), std::string::npos);
}

TEST(QuenvarOpenUrl, FortyHeldHalfLinesDoNotKeepTheLinkOut) {
    testing_support::StandIn standIn;
    ASSERT_TRUE(standIn.ready());
    base::testing::TempFolder folder("qv-open-url");
    const std::string home = (folder.path() / "home").string();
    QuenvarChild app;
    ASSERT_TRUE(app.start({"--headless", "--home", home, "--api", standIn.baseUrl()}));
    ASSERT_TRUE(app.readUntil("starting offscreen")) << app.text;

    std::vector<int> held;
    for (int i = 0; i < 40; ++i) {
        sockaddr_un address;
        int fd = linkSocketAt(home, address);
        const auto guard = std::chrono::steady_clock::now() + 10s;
        while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno == EAGAIN &&
               std::chrono::steady_clock::now() < guard)
            ::poll(nullptr, 0, 10);
        const char half[] = R"({"url":"wx00000000000000b2://oauth?code=)";
        ASSERT_EQ(::send(fd, half, sizeof(half) - 1, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof(half) - 1)) << i;
        held.push_back(fd);
    }
    QuenvarChild forward;
    ASSERT_TRUE(forward.start({"--home", home, "--open-url", "wx00000000000000b2://oauth?errCode=0&state=s&code=c"}));
    EXPECT_EQ(forward.wait(), 0) << forward.text;
    EXPECT_TRUE(app.readUntil("QVTPPWeChat took a return link")) << app.text;
    for (int fd : held) ::close(fd);
}

// Counts how often `needle` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}

// A link the app drops is answered as refused (exit 5, saying why), and one
// the forwarder gave up on (exit 4, the app stopped) is not acted on once the
// app runs again; a link after them still is, once.
TEST(QuenvarOpenUrl, ARefusedLinkExitsFiveAndOneGivenUpOnIsNeverActedOn) {
    testing_support::StandIn standIn;
    ASSERT_TRUE(standIn.ready());
    base::testing::TempFolder folder("qv-open-url");
    const std::string home = (folder.path() / "home").string();
    QuenvarChild app;
    ASSERT_TRUE(app.start({"--headless", "--home", home, "--api", standIn.baseUrl()}));
    ASSERT_TRUE(app.readUntil("starting offscreen")) << app.text;

    QuenvarChild tooLong;
    ASSERT_TRUE(tooLong.start({"--home", home, "--open-url",
                               "wx00000000000000b2://oauth?errCode=0&state=s&code=" + std::string(70'000, 'x')}));
    EXPECT_EQ(tooLong.wait(), 5) << tooLong.text;
    EXPECT_NE(tooLong.text.find("refused the link: over the length limit"), std::string::npos) << tooLong.text;

    // The app stops (as a busy or suspended app would) while a link waits.
    ASSERT_EQ(::kill(app.pid, SIGSTOP), 0);
    QuenvarChild late;
    ASSERT_TRUE(late.start({"--home", home, "--open-url", "wx00000000000000b2://oauth?errCode=0&state=s&code=late"}));
    const int lateExit = late.wait();
    ASSERT_EQ(::kill(app.pid, SIGCONT), 0);
    EXPECT_EQ(lateExit, 4) << late.text;
    ASSERT_TRUE(app.readUntil("its sender gave up waiting")) << app.text;

    QuenvarChild next;
    ASSERT_TRUE(next.start({"--home", home, "--open-url", "wx00000000000000b2://oauth?errCode=0&state=s&code=next"}));
    EXPECT_EQ(next.wait(), 0) << next.text;
    ASSERT_TRUE(app.readUntil("QVTPPWeChat took a return link")) << app.text;
    EXPECT_EQ(occurrences(app.text, "QVTPPWeChat took a return link"), 1u)
        << "only the link whose sender waited was acted on:\n" << app.text;
}

TEST(QuenvarOpenUrl, AListenerThatNeverTakesTheLinkEndsInExitFour) {
    base::testing::TempFolder folder("qv-open-url");
    const std::string home = (folder.path() / "home").string();
    std::filesystem::create_directories(base::LinkSocket::pathForDataRoot(home).parent_path());
    sockaddr_un address;
    int listener = linkSocketAt(home, address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);  // and never accepts
    QuenvarChild forward;
    ASSERT_TRUE(forward.start({"--home", home, "--open-url", "wx00000000000000b2://oauth?code=abc"}));
    EXPECT_EQ(forward.wait(), 4) << forward.text;
    EXPECT_NE(forward.text.find("did not take the link in time"), std::string::npos) << forward.text;
    ::close(listener);
}

} // namespace
