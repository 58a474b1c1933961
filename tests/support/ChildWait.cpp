#include "tests/support/ChildWait.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

std::chrono::seconds childRunLimit() {
    if (const char* text = std::getenv("QV_CHILD_LIMIT_SECONDS")) {
        char* end = nullptr;
        const long seconds = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && seconds > 0) return std::chrono::seconds(seconds);
    }
    return std::chrono::seconds(300);
}

pid_t spawnWithLog(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

void writeStacks(pid_t pid, const std::filesystem::path& log) {
    // gdb may itself hang on a process in a bad state: `timeout` bounds it.
    const pid_t gdb = spawnWithLog({"timeout", "60", "gdb", "-nx", "-batch", "-p", std::to_string(pid), "-ex",
                                    "set pagination off", "-ex", "thread apply all bt"},
                                   log);
    if (gdb > 0) waitpid(gdb, nullptr, 0);
}

int waitForChild(pid_t pid, std::chrono::seconds limit, const std::filesystem::path& log) {
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (waited < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    {
        std::ofstream(log, std::ios::app) << "\n[the test killed this program: still running after " << limit.count()
                                          << " s; the stacks of its threads follow when gdb could take them]\n";
    }
    writeStacks(pid, log);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

} // namespace testing_support
