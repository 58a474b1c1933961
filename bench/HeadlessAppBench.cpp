#include "bench/HeadlessAppBench.h"

#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/support/StandIn.h"

extern char** environ;

namespace headless_bench {

namespace fs = std::filesystem;

pid_t startApp(const testing_support::StandIn& standIn, const fs::path& home, const fs::path& script,
               const fs::path& logFile) {
    std::vector<std::string> args = {QV_QUENVAR_PATH, "--headless", "--home", home.string(), "--api",
                                     standIn.baseUrl(), "--host", "cms=" + standIn.host("cms"), "--host",
                                     "bind=" + standIn.host("bind"), "--script", script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

std::optional<double> logTimeMs(const std::string& line) {
    static const std::regex stamp(R"(^\[\d{4}-\d{2}-\d{2} (\d{2}):(\d{2}):(\d{2})\.(\d{3})\])");
    std::smatch m;
    if (!std::regex_search(line, m, stamp)) return std::nullopt;
    return ((std::stod(m[1]) * 60 + std::stod(m[2])) * 60 + std::stod(m[3])) * 1000 + std::stod(m[4]);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void dumpLog(const fs::path& logFile) {
    std::ifstream log(logFile);
    std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
}

} // namespace headless_bench
