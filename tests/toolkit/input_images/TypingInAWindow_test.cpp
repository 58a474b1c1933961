// The form page in a real window under Xvfb: X key presses become SDL text
// and key events and reach the focused field; the stand-in keyboard's keys
// take the mouse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/testing/TempFolder.h"

extern char** environ;

namespace {

// A child process with its output in a file, stopped when dropped.
class TypingChild {
public:
    TypingChild(std::vector<std::string> argv, const std::filesystem::path& folder, const std::string& log,
                const std::string& display)
        : log_(folder / log) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            std::string variable = *entry;
            if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY="))
                environment.push_back(variable);
        }
        if (!display.empty()) environment.push_back("DISPLAY=" + display);
        auto pointers = [](std::vector<std::string>& strings) {
            std::vector<char*> result;
            for (auto& s : strings) result.push_back(s.data());
            result.push_back(nullptr);
            return result;
        };
        auto args = pointers(argv);
        auto env = pointers(environment);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TypingChild() { stop(); }

    bool running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, nullptr, WNOHANG) != pid_) return true;
        pid_ = 0;
        return false;
    }
    int wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        pid_t waited = waitpid(pid_, &status, 0);
        pid_ = 0;
        return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }
    std::string output() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The child runs in real time: polls its output until a line matches. The
    // limit allows a machine whose every core is busy (a window took over 20 s
    // to come up there); a child that ended stops the wait at once.
    bool waitForLine(const std::string& pattern) {
        std::regex re(pattern);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::regex_search(output(), re)) return true;
            if (!running()) return std::regex_search(output(), re);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = 0;
};

bool typingXdotool(const std::vector<std::string>& arguments, const std::string& display,
                   const std::filesystem::path& folder, std::string* output = nullptr) {
    static int calls = 0;
    std::vector<std::string> argv{"timeout", "60", "xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    TypingChild child(argv, folder, "typing-xdotool-" + std::to_string(++calls) + ".log", display);
    bool ok = child.wait() == 0;
    if (output) *output = child.output();
    return ok;
}

TEST(TypingInAWindowTest, KeyPressesAndTheStandInKeysReachTheFocusedField) {
    base::testing::TempFolder temp("qv-typing");
    std::unique_ptr<TypingChild> xvfb;
    std::string display;
    for (int attempt = 0; attempt < 5 && !xvfb; ++attempt) {
        display = ":" + std::to_string(100 + (getpid() + attempt * 137) % 800);
        auto server = std::make_unique<TypingChild>(
            std::vector<std::string>{"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, temp.path(),
            "xvfb.log", "");
        for (int i = 0; i < 50; ++i) {
            if (!server->running()) break;
            if (typingXdotool({"getdisplaygeometry"}, display, temp.path()) && server->running()) {
                xvfb = std::move(server);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(xvfb) << "no Xvfb display could be started";

    TypingChild demo({QV_TOOLKIT_DEMO, "--home", (temp / "home").string(), "--page", "form"}, temp.path(), "demo.log",
                     display);
    ASSERT_TRUE(demo.waitForLine("ready")) << demo.output();
    std::string found;
    ASSERT_TRUE(typingXdotool({"search", "--sync", "--onlyvisible", "--name", "toolkit_demo"}, display, temp.path(),
                              &found))
        << found;
    std::string window = found.substr(0, found.find('\n'));
    // The phone field (window points), then keys from the desktop's keyboard:
    // letters never get in, backspace deletes.
    ASSERT_TRUE(typingXdotool({"windowfocus", "--sync", window}, display, temp.path()));
    ASSERT_TRUE(typingXdotool({"mousemove", "--window", window, "187", "106", "click", "1"}, display, temp.path()));
    ASSERT_TRUE(typingXdotool({"type", "--window", window, "--delay", "30", "13a8x9"}, display, temp.path()));
    ASSERT_TRUE(demo.waitForLine("form phone 1389\n")) << demo.output();
    ASSERT_TRUE(typingXdotool({"key", "--window", window, "BackSpace"}, display, temp.path()));
    ASSERT_TRUE(demo.waitForLine("form phone 138\n")) << demo.output();
    // The stand-in pad's "5", in its second row (the rows start below the 44-point bar at 407).
    ASSERT_TRUE(typingXdotool({"mousemove", "--window", window, "187", "532", "click", "1"}, display, temp.path()));
    EXPECT_TRUE(demo.waitForLine("form phone 1385\n")) << demo.output();
    demo.stop();
    xvfb->stop();
}

} // namespace
