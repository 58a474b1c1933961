// The application's URL opener.
#include <spawn.h>
#include <sys/wait.h>

#include <spdlog/spdlog.h>
#include <thread>

#include "platform/base/Application.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/ProcessEnvironment.h"

namespace base {
namespace {

bool settingIsOn(const std::optional<std::string>& value) {
    return value && (*value == "1" || *value == "true" || *value == "YES" || *value == "yes");
}

} // namespace

bool Application::openURL(const std::string& url) {
    if (url.empty()) return false;
    {
        std::lock_guard lock(urlMutex_);
        openedURLs_.push_back(url);
    }
    // The scheme only: a link's path and query may carry what nobody should read in a log.
    spdlog::info("opening a {} link", url.substr(0, url.find(':')));
    if (!settingIsOn(DeviceSettings::shared().setting("openExternalURLs"))) return true;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // The desktop's opener gets the user's environment, not what we set for our own libraries.
    auto environment = environmentForPrograms();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        spdlog::warn("cannot start xdg-open");
        return false;
    }
    // Reaped off the main thread: the desktop may take its time.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::vector<std::string> Application::openedURLs() const {
    std::lock_guard lock(urlMutex_);
    return openedURLs_;
}

void Application::clearOpenedURLs() {
    std::lock_guard lock(urlMutex_);
    openedURLs_.clear();
}

} // namespace base
