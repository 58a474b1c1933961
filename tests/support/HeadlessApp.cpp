#include "tests/support/HeadlessApp.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>

#include "tests/support/ChildWait.h"
#include "tests/support/StandIn.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {
// The log of each child started here, where a hang's stacks go.
std::mutex logsMutex;
std::map<pid_t, fs::path> logsOfChildren;
} // namespace

pid_t startWithLog(const std::string& program, const std::vector<std::string>& arguments, const fs::path& log) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const pid_t pid = spawnWithLog(args, log);
    if (pid < 0) return -1;
    std::lock_guard lock(logsMutex);
    logsOfChildren[pid] = log;
    return pid;
}

std::vector<std::string> headlessArguments(const fs::path& home, const std::string& api, const fs::path& script,
                                           const std::vector<std::string>& between,
                                           const std::vector<std::string>& after) {
    std::vector<std::string> args{"--headless", "--home", home.string(), "--api", api};
    args.insert(args.end(), between.begin(), between.end());
    args.insert(args.end(), {"--script", script.string()});
    args.insert(args.end(), after.begin(), after.end());
    return args;
}

std::vector<std::string> withStandInHosts(const StandIn& standIn, std::vector<std::string> before) {
    before.insert(before.end(), {"--host", "cms=" + standIn.host("cms"), "--host", "bind=" + standIn.host("bind")});
    return before;
}

int waitForExit(pid_t pid) {
    if (pid <= 0) return -1;
    fs::path log = "/dev/stderr";
    {
        std::lock_guard lock(logsMutex);
        if (auto found = logsOfChildren.find(pid); found != logsOfChildren.end()) {
            log = found->second;
            logsOfChildren.erase(found);
        }
    }
    return waitForChild(pid, childRunLimit(), log);
}

bool awaitFile(const fs::path& file, std::chrono::milliseconds timeout, pid_t app) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) return false;
    inotify_add_watch(watch, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool found = fs::exists(file);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        if (app > 0) {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(app), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == app)
                break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // Watching a child, wake now and then to see whether it is still there.
        const auto slice = app > 0 ? std::min<long long>(left, 500) : left;
        pollfd ready{watch, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::max<long long>(slice, 0)));
        if (polled < 0 || (polled == 0 && app <= 0)) break;
        if (!(ready.revents & POLLIN)) {
            found = fs::exists(file);
            continue;
        }
        alignas(inotify_event) char events[4096];
        if (read(watch, events, sizeof events) < 0) break;
        found = fs::exists(file);
    }
    close(watch);
    return found;
}

void setDeviceNetworkType(const fs::path& home, const std::string& type) {
    fs::create_directories(home / "Library" / "Preferences");
    std::ofstream(home / "Library" / "Preferences" / "device.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>networkType</key><string>"
        << type << "</string></dict></plist>\n";
}

std::string readTextFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path scriptWithShotsIn(const fs::path& script, const fs::path& folder) {
    const auto text = std::regex_replace(readTextFile(script), std::regex("SHOTS"), folder.string());
    const auto copy = folder / script.filename();
    std::ofstream(copy) << text;
    return copy;
}

void keepShots(const char* variable, const fs::path& from, const std::vector<std::string>& extensions,
               const fs::path& under) {
    const char* keep = std::getenv(variable);
    if (!keep) return;
    const fs::path to = fs::path(keep) / under;
    std::error_code ignored;
    fs::create_directories(to, ignored);
    for (const auto& entry : fs::directory_iterator(from, ignored)) {
        if (!entry.is_regular_file()) continue;
        const auto extension = entry.path().extension().string();
        if (!extensions.empty() && std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            continue;
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ignored);
    }
}

void keepFolder(const char* variable, const fs::path& from) {
    const char* keep = std::getenv(variable);
    if (!keep) return;
    std::error_code ignored;
    fs::copy(from, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
}

} // namespace testing_support
