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

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// "[2026-12-14 20:21:45.226] ..." -> milliseconds of that day.
std::optional<double> livehouseLogTime(const std::string& line) {
    static const std::regex stamp(R"(^\[\d{4}-\d{2}-\d{2} (\d{2}):(\d{2}):(\d{2})\.(\d{3})\])");
    std::smatch m;
    if (!std::regex_search(line, m, stamp)) return std::nullopt;
    return ((std::stod(m[1]) * 60 + std::stod(m[2])) * 60 + std::stod(m[3])) * 1000 + std::stod(m[4]);
}

constexpr const char* kFirstFrame = "live house 30001: the first frame shows";
constexpr const char* kStart = "live house 30001: the presenter says start";

double livehouseMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    {
        testing_support::StandInSession session(standIn);
        session.signInAs("10231");
        auto token = QVAccessToken::currentAccessToken();
        QVAccessToken::setCurrentAccessToken(nullptr, false);
        QVAccessToken::setCurrentAccessToken(
            QVAccessToken::make("10231", "QuenVarSignIn", token->tokenText(), token->secretKeyText()), true);
        QVProfile::cacheProfile(QVProfile::currentProfile());
        UserGlobalSetting::setIsFirstOpened(true);
        base::UserDefaults::standard().synchronize();
        fs::copy(base::AppFolders::dataRoot(), home, fs::copy_options::recursive);
    }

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
    std::vector<std::string> args = {QV_QUENVAR_PATH, "--headless", "--home", home.string(), "--api", base,
                                     "--host", "cms=" + standIn.host("cms"), "--host", "bind=" + standIn.host("bind"),
                                     "--script", scriptFile.string()};
    std::vector<char*> argvApp;
    for (auto& a : args) argvApp.push_back(a.data());
    argvApp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argvApp[0], &actions, nullptr, argvApp.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 1;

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
        const auto at = livehouseLogTime(line);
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
        std::ifstream again(logFile);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(again), {}).c_str());
        return 1;
    }
    const double open = livehouseMedian(opens);
    const double restart = livehouseMedian(restarts);
    std::printf("tap to first frame: median %.0f ms; start to the new presenter's first frame: median %.0f ms\n", open,
                restart);
    std::printf("RATIO livehouse_open_vs_1s %.3f\n", open / 1000.0);
    std::printf("RATIO livehouse_switch_vs_1s %.3f\n", restart / 1000.0);
    return ran ? 0 : 1;
}
