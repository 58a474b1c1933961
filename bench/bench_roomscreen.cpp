// Opening a room from the list: the headless app, signed in as a viewer and
// pointed at the stand-in over loopback, taps "星光小鹿" (room 20001) in
// Discover ten times, leaving the room between; each time counts from the
// tap to the room's first video frame on screen, read from the app's log.
// The median is set against one second: RATIO room_open_vs_1s <median / 1 s>.
//
// "--quick" opens the room three times: a check that it runs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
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
std::optional<double> roomScreenLogTime(const std::string& line) {
    static const std::regex stamp(R"(^\[\d{4}-\d{2}-\d{2} (\d{2}):(\d{2}):(\d{2})\.(\d{3})\])");
    std::smatch m;
    if (!std::regex_search(line, m, stamp)) return std::nullopt;
    return ((std::stod(m[1]) * 60 + std::stod(m[2])) * 60 + std::stod(m[3])) * 1000 + std::stod(m[4]);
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
    // No update offer in the way of the taps.
    links_testing::linksPostJson(standIn.baseUrl(), "__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    base::testing::TempFolder folder("bench-roomscreen");
    const fs::path home = folder.path() / "home";
    {
        // The viewer as a launch after signing in finds it.
        testing_support::StandInSession session(standIn);
        session.signInAs("10101");
        auto token = QVAccessToken::currentAccessToken();
        QVAccessToken::setCurrentAccessToken(nullptr, false);
        QVAccessToken::setCurrentAccessToken(
            QVAccessToken::make("10101", "QuenVarSignIn", token->tokenText(), token->secretKeyText()), true);
        QVProfile::cacheProfile(QVProfile::currentProfile());
        UserGlobalSetting::setIsFirstOpened(true);
        base::UserDefaults::standard().synchronize();
        fs::copy(base::AppFolders::dataRoot(), home, fs::copy_options::recursive);
    }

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
    std::vector<std::string> args = {QV_QUENVAR_PATH, "--headless", "--home", home.string(), "--api", standIn.baseUrl(),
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
        const auto at = roomScreenLogTime(line);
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
        std::ifstream again(logFile);
        std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(again), {}).c_str());
        return 1;
    }
    std::sort(opens.begin(), opens.end());
    const double median = opens[opens.size() / 2];
    std::printf("tap to first frame: median %.0f ms (min %.0f, max %.0f)\n", median, opens.front(), opens.back());
    std::printf("RATIO room_open_vs_1s %.3f\n", median / 1000.0);
    return ran ? 0 : 1;
}
