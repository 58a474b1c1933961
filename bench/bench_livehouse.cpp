// The live house in the headless app, signed in as 观众甲 and pointed at the
// stand-in over loopback. Opening: Discover's search finds 乐队主唱阿木 and
// the viewer opens live house 30001 ten times, leaving between; each counts
// from the tap to the room's first frame, read from the app's log. Switching:
// in the room, the presenter changes ten times (the bench switches the
// stand-in's presenter and emits "stop" and "start"); each counts from the
// app's hearing "start" to the first frame of the new presenter. Medians
// against one second:
//   RATIO livehouse_open_vs_1s <median / 1 s>
//   RATIO livehouse_switch_vs_1s <median / 1 s>
//
// "--quick" runs three of each: a check that it runs.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstFrame = "live house 30001: the first frame shows";
constexpr const char* kStart = "live house 30001: the presenter says start";

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 3 : 10;
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    const auto base = standIn.baseUrl();
    links_testing::linksPostJson(base, "__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    links_testing::linksPostJson(base, "__test/live/30001/presenter", R"({"anchorId":10201})");
    base::testing::TempFolder folder("bench-livehouse");
    const fs::path home = folder.path() / "home";
    if (!testing_support::makeSignedInHome(standIn, "10231", home)) return 1;

    // The script awaits the counts the bench sends once the app logged what it waits for.
    std::string script = "wait 2\nsettle\nawait \"星光小鹿\" 60\nsettle\ntap \"搜索\"\nwait 1\nsettle\ntap 187 42\n"
                         "wait 0.5\ntype \"阿木\"\nkey return\nawait \"乐队主唱阿木\" 30\nsettle\n";
    auto count = [](int n) { return "艺人/观众(" + std::to_string(n) + ")"; };
    for (int i = 0; i < rounds; ++i) {
        const auto marker = folder.path() / ("tap-" + std::to_string(i) + ".png");
        script += "screenshot " + marker.string() + "\ntap \"乐队主唱阿木\"\nawait \"" + count(2000 + i) +
                  "\" 60\nwait 3.5\ntap 187 100\nwait 0.3\nscreenshot " + (folder.path() / ("bar-" + std::to_string(i) + ".png")).string() +
                  "\ntap \"返回\"\nwait 1\nsettle\n";
    }
    script += "tap \"乐队主唱阿木\"\nawait \"" + count(3000) + "\" 60\n";
    for (int j = 0; j < rounds; ++j) script += "await \"" + count(3001 + j) + "\" 60\n";
    const auto scriptFile = folder.path() / "rounds.script";
    std::ofstream(scriptFile) << script;
    const auto logFile = folder.path() / "quenvar.log";
    const pid_t pid = headless_bench::startApp(standIn, home, scriptFile, logFile);
    if (pid <= 0) return 1;

    auto userCount = [&](int n) {
        links_testing::linksPostJson(base, "__test/chat/emit", R"({"roomId":"30001","event":"usercount","data":{"roomid":30001,"usercount":)" +
                                                                   std::to_string(n) + "}}");
    };
    auto flash = [&](const char* what) {
        links_testing::linksPostJson(base, "__test/chat/emit",
                                     std::string(R"({"roomId":"30001","event":"flashinfo","data":{"roomid":30001,"body":{"m":")") +
                                         what + "\"}}}");
    };
    const int presenters[] = {10202, 10203, 10201};
    int status = 0;
    int framesSeen = 0;   // first frames told to the script
    int switches = 0;     // presenter switches made
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60 * rounds + 120);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        std::ifstream follow(logFile);
        int frames = 0;
        for (std::string line; std::getline(follow, line);) frames += line.find(kFirstFrame) != std::string::npos;
        while (framesSeen < frames) {
            ++framesSeen;
            if (framesSeen <= rounds) {
                userCount(2000 + framesSeen - 1);
            } else if (framesSeen == rounds + 1) {
                userCount(3000);
            } else {
                userCount(3001 + framesSeen - rounds - 2);
            }
            // In the room for good: the next presenter, once the last one plays.
            if (framesSeen > rounds && switches < rounds) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                links_testing::linksPostJson(base, "__test/live/30001/presenter",
                                             R"({"anchorId":)" + std::to_string(presenters[switches % 3]) + "}");
                flash("stop");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                flash("start");
                ++switches;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) kill(pid, SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::vector<double> opens;
    std::vector<double> restarts;
    double tappedAt = -1;
    double startAt = -1;
    std::ifstream log(logFile);
    for (std::string line; std::getline(log, line);) {
        const auto at = headless_bench::logTimeMs(line);
        if (!at) continue;
        if (line.find("screenshot written to") != std::string::npos && line.find("tap-") != std::string::npos) {
            tappedAt = *at;
        } else if (line.find(kStart) != std::string::npos) {
            startAt = *at;
        } else if (line.find(kFirstFrame) != std::string::npos) {
            if (tappedAt >= 0) opens.push_back(*at - tappedAt);
            if (startAt >= 0) restarts.push_back(*at - startAt);
            tappedAt = startAt = -1;
        }
    }
    const bool ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("rounds %d, opened %zu, switched %zu, script %s\n", rounds, opens.size(), restarts.size(),
                ran ? "ran to its end" : "failed");
    if (const char* keep = std::getenv("QV_BENCH_KEEP")) {
        std::error_code ignored;
        fs::create_directories(keep, ignored);
        for (const auto& entry : fs::directory_iterator(folder.path(), ignored))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing, ignored);
    }
    if (opens.empty() || restarts.empty()) {
        headless_bench::dumpLog(logFile);
        return 1;
    }
    const double open = headless_bench::median(opens);
    const double restart = headless_bench::median(restarts);
    std::printf("tap to first frame: median %.0f ms; start to the new presenter's first frame: median %.0f ms\n", open,
                restart);
    std::printf("RATIO livehouse_open_vs_1s %.3f\n", open / 1000.0);
    std::printf("RATIO livehouse_switch_vs_1s %.3f\n", restart / 1000.0);
    return ran ? 0 : 1;
}
