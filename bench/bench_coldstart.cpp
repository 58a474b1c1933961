// Cold start: the stand-in runs, a home folder holds a signed-in user who has
// seen the guide, and build/quenvar --headless starts ten times; each time
// the wall time from the exec to two lines of the app is taken: the frame
// presented that first shows Discover's first page (its rows, placeholders
// where covers are still loading), and the first in which every picture on
// the screen has come. Medians against 150 ms and 500 ms:
//   RATIO cold_start_vs_150ms
//   RATIO first_screen_full_vs_500ms
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/HeadlessAppBench.h"
#include "tests/support/SignedInHome.h"
#include "tests/support/StandIn.h"

extern char** environ;

namespace {

constexpr const char* kFirstPage = "discover shows its first page";
constexpr const char* kFirstScreenComplete = "discover shows its first screen complete";

struct ColdStartRun {
    double seconds = -1;      // exec to the first page's line; negative when it never came
    double fullSeconds = -1;  // exec to the complete first screen's line
    // Each line the app wrote before that one, with the milliseconds from the exec to its arrival.
    std::vector<std::pair<double, std::string>> lines;
};

ColdStartRun coldStartOnce(const std::string& home, const testing_support::StandIn& standIn) {
    ColdStartRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // No screenshot: the app runs on until the covers are in, then is ended.
    std::vector<std::string> args = {QV_QUENVAR_PATH, "--headless", "--home", home, "--api", standIn.baseUrl(),
                                     "--host", "cms=" + standIn.host("cms"), "--host", "bind=" + standIn.host("bind")};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    std::size_t lineStart = 0;
    char buffer[4096];
    for (;;) {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 20000) <= 0) break;
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        text.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = text.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
            run.lines.emplace_back(ms, text.substr(lineStart, end - lineStart));
            const auto& line = run.lines.back().second;
            if (run.seconds < 0 && line.find(kFirstPage) != std::string::npos) run.seconds = ms / 1000;
            if (line.find(kFirstScreenComplete) != std::string::npos) run.fullSeconds = ms / 1000;
        }
        if (run.fullSeconds >= 0) break;
    }
    kill(pid, SIGTERM);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "stand-in: %s\n", standIn.failure().c_str());
        return 1;
    }
    std::string home;
    {
        // Outside the stand-in session's folder, which goes with the session.
        std::string pattern = (std::filesystem::temp_directory_path() / "quenvar-coldstart-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 1;
        home = pattern + "/home";
        if (!testing_support::makeSignedInHome(standIn, "10101", home)) return 1;
    }
    // QV_COLDSTART_HOLD=1 keeps the stand-in and the home until a line on stdin,
    // for starting the app by hand under a profiler.
    if (const char* hold = std::getenv("QV_COLDSTART_HOLD"); hold && *hold == '1') {
        std::printf("home %s\napi %s\ncms %s\nbind %s\n", home.c_str(), standIn.baseUrl().c_str(),
                    standIn.host("cms").c_str(), standIn.host("bind").c_str());
        std::fflush(stdout);
        std::getchar();
    }
    coldStartOnce(home, standIn);  // warm the file cache
    std::vector<ColdStartRun> runs;
    for (int i = 0; i < 10; ++i) {
        ColdStartRun run = coldStartOnce(home, standIn);
        if (run.seconds < 0 || run.fullSeconds < 0) {
            std::fprintf(stderr, "run %d: %s never came; the app wrote:\n", i, run.seconds < 0 ? kFirstPage : kFirstScreenComplete);
            for (const auto& [ms, line] : run.lines) std::fprintf(stderr, "  %7.1f  %s\n", ms, line.c_str());
            return 1;
        }
        std::printf("run %d: first page %.1f ms, complete %.1f ms\n", i, run.seconds * 1000, run.fullSeconds * 1000);
        runs.push_back(std::move(run));
    }
    // Every run must have found the signed-in home (else it timed the login screen).
    for (const char* kept : {"Library/Keychains/keychain.db", "Library/Preferences"}) {
        if (!std::filesystem::exists(std::filesystem::path(home) / kept)) {
            std::fprintf(stderr, "the prepared home lost %s\n", kept);
            return 1;
        }
    }
    std::vector<double> full;
    for (const auto& run : runs) full.push_back(run.fullSeconds);
    std::sort(full.begin(), full.end());
    const double fullMedian = (full[4] + full[5]) / 2;
    std::sort(runs.begin(), runs.end(), [](const ColdStartRun& a, const ColdStartRun& b) { return a.seconds < b.seconds; });
    const double median = (runs[4].seconds + runs[5].seconds) / 2;
    // Where the time of a middle run went: when each log line reached the pipe.
    std::printf("split of a middle run (ms from the exec to the line):\n");
    for (const auto& [ms, line] : runs[4].lines) std::printf("  %7.1f  %s\n", ms, line.c_str());
    std::printf("median cold start to the first page %.1f ms, to the complete first screen %.1f ms\n", median * 1000,
                fullMedian * 1000);
    std::system(("rm -rf '" + std::filesystem::path(home).parent_path().string() + "'").c_str());
    std::printf("RATIO cold_start_vs_150ms %.3f\n", median / 0.150);
    std::printf("RATIO first_screen_full_vs_500ms %.3f\n", fullMedian / 0.500);
    return 0;
}
