// Opening a room from the list: the headless app, signed in as a viewer and
// pointed at the stand-in over loopback, taps "星光小鹿" (room 20001) in
// Discover ten times, leaving the room between; each time counts from the
// tap to the room's first video frame on screen, read from the app's log.
// The median is set against one second: RATIO room_open_vs_1s <median / 1 s>.
//
// "--quick" opens the room three times: a check that it runs.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/HeadlessAppBench.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/SignedInHome.h"
#include "tests/support/StandIn.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 3 : 10;
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    // No update offer in the way of the taps.
    links_testing::linksPostJson(standIn.baseUrl(), "__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    base::testing::TempFolder folder("bench-roomscreen");
    const fs::path home = folder.path() / "home";
    // The viewer as a launch after signing in finds it.
    if (!testing_support::makeSignedInHome(standIn, "10101", home)) return 1;

    // Each round: a marker, the tap, then a count the bench sends once the
    // app logged the room's first frame (the await keeps the app's clock with
    // real time), then the close button.
    std::string script = "wait 2\nsettle\nexpect \"星光小鹿\"\n";
    for (int i = 0; i < rounds; ++i) {
        const auto marker = folder.path() / ("tap-" + std::to_string(i) + ".png");
        script += "screenshot " + marker.string() + "\ntap \"星光小鹿\"\nawait \"" + std::to_string(1600 + i) +
                  "\" 60\ntap 351 42\nwait 1\nsettle\n";
    }
    const auto scriptFile = folder.path() / "rounds.script";
    std::ofstream(scriptFile) << script;
    const auto logFile = folder.path() / "quenvar.log";
    const pid_t pid = headless_bench::startApp(standIn, home, scriptFile, logFile);
    if (pid <= 0) return 1;
    int status = 0;
    int told = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60 * rounds + 60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        std::ifstream follow(logFile);
        int frames = 0;
        for (std::string line; std::getline(follow, line);)
            frames += line.find("room 20001: the first frame shows") != std::string::npos;
        for (; told < frames && told < rounds; ++told)
            links_testing::linksPostJson(standIn.baseUrl(), "__test/chat/emit",
                                         R"({"roomId":"20001","event":"usercount","data":{"roomid":20001,"usercount":)" +
                                             std::to_string(1600 + told) + "}}");
        if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // Tap (the marker written just before it) to the first frame that follows.
    std::vector<double> opens;
    double tappedAt = -1;  // none
    std::ifstream log(logFile);
    for (std::string line; std::getline(log, line);) {
        const auto at = headless_bench::logTimeMs(line);
        if (!at) continue;
        if (line.find("screenshot written to") != std::string::npos && line.find("tap-") != std::string::npos) {
            tappedAt = *at;
        } else if (tappedAt >= 0 && line.find("room 20001: the first frame shows") != std::string::npos) {
            opens.push_back(*at - tappedAt);
            tappedAt = -1;
        }
    }
    const bool ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("rounds %d, opened %zu, script %s\n", rounds, opens.size(), ran ? "ran to its end" : "failed");
    if (opens.empty()) {
        headless_bench::dumpLog(logFile);
        return 1;
    }
    std::sort(opens.begin(), opens.end());
    const double median = opens[opens.size() / 2];
    std::printf("tap to first frame: median %.0f ms (min %.0f, max %.0f)\n", median, opens.front(), opens.back());
    std::printf("RATIO room_open_vs_1s %.3f\n", median / 1000.0);
    return ran ? 0 : 1;
}
