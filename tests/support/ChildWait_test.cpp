#include "tests/support/ChildWait.h"

#include <gtest/gtest.h>

#include <spawn.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t spawnShell(const std::string& command) {
    std::vector<std::string> args{"/bin/sh", "-c", command};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ChildWait, GivesTheExitCodeOfAChildThatEnds) {
    base::testing::TempFolder folder("child-wait");
    for (int code : {0, 3}) {
        const pid_t pid = spawnShell("exit " + std::to_string(code));
        ASSERT_GT(pid, 0);
        EXPECT_EQ(testing_support::waitForChild(pid, 30s, folder.path() / "log"), code);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "log"));
}

TEST(ChildWait, KillsAChildThatOutlivesItsLimitAndSaysSoInItsLog) {
    base::testing::TempFolder folder("child-wait");
    const pid_t pid = spawnShell("exec sleep 60");
    ASSERT_GT(pid, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(testing_support::waitForChild(pid, 1s, folder.path() / "log"), -1);
    // gdb, when present, takes its own few seconds; never the child's minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50s);
    EXPECT_NE(contents(folder.path() / "log").find("still running after 1 s"), std::string::npos);
}

} // namespace
