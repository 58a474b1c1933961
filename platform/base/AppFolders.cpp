#include "platform/base/AppFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

namespace base {
namespace fs = std::filesystem;

namespace {

std::mutex rootMutex;
std::optional<fs::path> chosenRoot;  // guarded by rootMutex
std::atomic<std::uint64_t> rootGeneration{1};

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// mkdir for one level; an existing folder is success.
bool makeFolder(const fs::path& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) == 0) return true;
    if (errno == EEXIST) {
        std::error_code ec;
        return fs::is_directory(path, ec);
    }
    return false;
}

// Creates `path` (and its parents) if it is missing; logs what failed.
void ensureFolder(const fs::path& path, mode_t mode) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    if (path.has_parent_path() && path.parent_path() != path) {
        fs::create_directories(path.parent_path(), ec);
    }
    if (!makeFolder(path, mode)) {
        int saved = errno;
        spdlog::error("cannot create folder {}: {}", path.string(), std::strerror(saved));
    }
}

fs::path currentRoot() {
    std::lock_guard lock(rootMutex);
    if (!chosenRoot) chosenRoot = AppFolders::defaultDataRoot();
    return *chosenRoot;
}

fs::path rootCreated() {
    fs::path root = currentRoot();
    ensureFolder(root, 0700);
    return root;
}

fs::path subfolder(const fs::path& relative) {
    fs::path root = rootCreated();
    fs::path path = root;
    for (const auto& part : relative) {
        path /= part;
        ensureFolder(path, 0700);
    }
    return path;
}

} // namespace

fs::path AppFolders::defaultDataRoot() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "quenvar";
    fs::path home = homeFolder();
    if (home.empty()) return fs::temp_directory_path() / ("quenvar-" + std::to_string(getuid()));
    return home / ".local" / "share" / "quenvar";
}

void AppFolders::setDataRoot(const fs::path& root) {
    std::optional<fs::path> next;
    if (!root.empty()) {
        std::error_code ec;
        fs::path absolute = fs::absolute(root, ec);
        next = (ec ? root : absolute).lexically_normal();
        if (!next->has_filename() && next->has_parent_path()) next = next->parent_path();  // "dir/" -> "dir"
    }
    {
        std::lock_guard lock(rootMutex);
        chosenRoot = std::move(next);
    }
    rootGeneration.fetch_add(1);
}

std::uint64_t AppFolders::generation() { return rootGeneration.load(); }

fs::path AppFolders::dataRoot() { return rootCreated(); }
fs::path AppFolders::documents() { return subfolder("Documents"); }
fs::path AppFolders::library() { return subfolder("Library"); }
fs::path AppFolders::libraryCaches() { return subfolder("Library/Caches"); }
fs::path AppFolders::preferences() { return subfolder("Library/Preferences"); }
fs::path AppFolders::keychains() { return subfolder("Library/Keychains"); }
fs::path AppFolders::tmp() { return subfolder("tmp"); }

} // namespace base
