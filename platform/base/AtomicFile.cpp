#include "platform/base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <spdlog/spdlog.h>

namespace base {
namespace fs = std::filesystem;

namespace {

Error fileError(int code, std::string_view action, const fs::path& path) {
    return Error(std::string(kFileErrorDomain), code,
                 std::string(action) + " " + path.string() + ": " + std::strerror(code));
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    ::localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes, mode_t mode) {
    fs::path folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fileError(errno, "cannot create a temp file for", path);

    auto fail = [&](std::string_view action) -> Result<void> {
        int code = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        return fileError(code, action, path);
    };
    if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of");
    if (!writeAll(fd, bytes)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot sync");
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return fileError(code, "cannot close", path);
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return fileError(code, "cannot replace", path);
    }
    syncFolder(folder);
    return {};
}

Result<std::string> readWholeFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fileError(errno, "cannot open", path);
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return fileError(code, "cannot read", path);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::optional<fs::path> setAsideDamagedFile(const fs::path& path) {
    std::string base = path.string() + ".damaged-" + timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        spdlog::error("cannot set aside damaged file {}: {}", path.string(), std::strerror(errno));
        return std::nullopt;
    }
    spdlog::warn("set aside damaged file {} as {}", path.string(), target.filename().string());
    return target;
}

} // namespace base
