#include "tests/support/DemoProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "tests/support/ChildWait.h"
#include "tests/support/HeadlessApp.h"

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

DemoProcess::DemoProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const fs::path& folder, Limits limits)
    : folder_(folder), limits_(limits) {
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

DemoProcess::~DemoProcess() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool DemoProcess::running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

bool DemoProcess::waitForFile(const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + limits_.file;
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(folder_ / name) && fs::file_size(folder_ / name) > 0) return true;
        if (!running()) return fs::exists(folder_ / name);
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

int DemoProcess::wait() {
    const auto end = std::chrono::steady_clock::now() + limits_.run;
    while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    if (!exited_ && pid_ > 0) {
        // Still running: its stacks say where it hangs (the destructor kills it).
        std::ofstream(folder_ / "demo.log", std::ios::app)
            << "\n[still running after " << limits_.run.count() << " s; the stacks of its threads follow]\n";
        writeStacks(pid_, folder_ / "demo.log");
    }
    return exited_ ? code_ : -1;
}

std::string DemoProcess::log() const { return readTextFile(folder_ / "demo.log"); }

} // namespace testing_support
