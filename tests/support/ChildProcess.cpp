#include "tests/support/ChildProcess.h"
#include "tests/support/ChildWait.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "platform/base/ProcessEnvironment.h"

namespace testing_support {

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                           const std::string& log, const std::vector<std::string>& extraEnvironment) {
    // Not the variables this test process set for its own libraries.
    std::vector<std::string> environment;
    for (std::string& variable : base::environmentForPrograms()) {
        bool replaced = false;
        for (const auto& extra : extraEnvironment)
            replaced |= variable.substr(0, variable.find('=')) == extra.substr(0, extra.find('='));
        if (!replaced && !variable.starts_with("WAYLAND_DISPLAY=")) environment.push_back(std::move(variable));
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> args = argv;
    auto argvPointers = pointersTo(args);
    auto envPointers = pointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    logPath_ = folder / log;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
}

bool ChildProcess::ended() const {
    if (pid_ <= 0) return true;
    // Looks without reaping, so wait() still reads the exit code.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, nullptr, WNOHANG) != pid_) return true;
    pid_ = 0;
    return false;
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    const int code = waitForChild(pid_, childRunLimit(), logPath_);
    pid_ = 0;
    return code;
}

void ChildProcess::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

std::string ChildProcess::output() const {
    std::ifstream in(logPath_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::smatch> ChildProcess::waitForLine(const std::string& pattern, std::chrono::seconds limit) {
    std::regex re(pattern);
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        searched_ = output();
        std::smatch match;
        if (std::regex_search(searched_, match, re)) return match;
        // A child that ended will print nothing more.
        if (ended()) {
            searched_ = output();
            if (std::regex_search(searched_, match, re)) return match;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

bool runXdotool(const std::vector<std::string>& arguments, const std::string& display,
                const std::filesystem::path& folder, std::string* output) {
    static int calls = 0;
    std::vector<std::string> argv{"timeout", "60", "xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, folder, "xdotool-" + std::to_string(++calls) + ".log", {"DISPLAY=" + display});
    const bool ok = child.wait() == 0;
    if (output) *output = child.output();
    return ok;
}

std::unique_ptr<ChildProcess> startXvfb(const std::filesystem::path& folder, int stride, int offset,
                                        std::string& display) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        display = ":" + std::to_string(90 + (getpid() + attempt * stride + offset) % 800);
        auto server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, folder,
            "xvfb.log");
        if (!server->started()) continue;
        // A server that found its display taken quits; one that answers is ours.
        for (int i = 0; i < 50; ++i) {
            if (!server->running()) break;
            if (runXdotool({"getdisplaygeometry"}, display, folder) && server->running()) return server;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return nullptr;
}

} // namespace testing_support
