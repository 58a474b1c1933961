#pragma once

// Runs a demo program of the build as a child in a folder of its own, its
// output captured, for the acceptance tests that drive it by script.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildWait.h"

extern char** environ;

namespace testing_support {

// Runs `program` with `arguments` in `folder`, its stdout and stderr in
// folder/demo.log and in `output`; the exit code (-1 when it could not run,
// died of a signal or was still running after childRunLimit()).
inline int runDemoProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& folder, std::string& output) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::filesystem::path log = folder / "demo.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const int code = waitForChild(pid, childRunLimit(), log);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return code;
}

} // namespace testing_support
