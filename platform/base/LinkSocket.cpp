#include "platform/base/LinkSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/Application.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace base {
namespace {

constexpr const char* kLinkSocketFileName = "quenvar-link.sock";
// Connections served at once; more wait in the listen backlog.
constexpr std::size_t kLinkSocketMaxClients = 16;

Error linkSocketError(LinkSocket::ErrorCode code, std::string message) {
    return Error(std::string(LinkSocket::kErrorDomain), code, std::move(message));
}

Error linkSocketSystemError(std::string_view what, int error) {
    return linkSocketError(LinkSocket::kSystemError, std::string(what) + ": " + std::strerror(error));
}

bool fitsSocketAddress(const std::filesystem::path& path) {
    return path.native().size() < sizeof(sockaddr_un{}.sun_path);
}

sockaddr_un linkSocketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return address;
}

// A folder only its owner may enter.
Result<void> privateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return linkSocketError(LinkSocket::kSystemError, "cannot create the socket folder: " + error.message());
    if (::chmod(folder.c_str(), 0700) != 0) return linkSocketSystemError("cannot make the socket folder private", errno);
    return {};
}

// Connects to the socket; -1 with errno set when nobody listens.
int connectLinkSocket(const std::filesystem::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address = linkSocketAddress(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

std::optional<AppEvent> linkSocketEvent(std::string_view name) {
    if (name == "background") return AppEvent::DidEnterBackground;
    if (name == "foreground") return AppEvent::WillEnterForeground;
    if (name == "active") return AppEvent::DidBecomeActive;
    return std::nullopt;
}

struct LinkSocketClient {
    std::string buffer;
    bool skipping = false;  // inside a line that grew past the limit
};

// Hands each complete line of `client` to the main thread; a line past the
// limit is dropped up to its end.
void takeLinkSocketLines(LinkSocketClient& client, bool atEnd) {
    std::size_t start = 0;
    while (true) {
        std::size_t newline = client.buffer.find('\n', start);
        if (newline == std::string::npos) break;
        if (client.skipping) {
            client.skipping = false;
        } else if (newline - start > LinkSocket::kMaxLineBytes) {
            spdlog::warn("link socket: dropped a line of {} bytes (over the limit)", newline - start);
        } else if (newline > start) {
            RunLoop::main().post([line = client.buffer.substr(start, newline - start)] { LinkSocket::handleLine(line); });
        }
        start = newline + 1;
    }
    client.buffer.erase(0, start);
    if (client.buffer.size() > LinkSocket::kMaxLineBytes) {
        if (!client.skipping) spdlog::warn("link socket: dropped a line over {} bytes", LinkSocket::kMaxLineBytes);
        client.skipping = true;
        client.buffer.clear();
    }
    if (atEnd && !client.skipping && !client.buffer.empty()) {
        RunLoop::main().post([line = std::move(client.buffer)] { LinkSocket::handleLine(line); });
        client.buffer.clear();
    }
}

} // namespace

std::filesystem::path LinkSocket::pathForDataRoot(const std::filesystem::path& dataRoot) {
    std::filesystem::path root = std::filesystem::absolute(dataRoot).lexically_normal();
    std::filesystem::path inside = root / "tmp" / kLinkSocketFileName;
    if (fitsSocketAddress(inside)) return inside;
    std::string name = "quenvar-" + sha256(root.native()).hex().substr(0, 16) + ".sock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute()) return std::filesystem::path(runtime) / name;
    return std::filesystem::path("/tmp") / ("quenvar-" + std::to_string(::getuid())) / name;
}

Result<std::unique_ptr<LinkSocket>> LinkSocket::listen(const std::filesystem::path& dataRoot) {
    std::filesystem::path path = pathForDataRoot(dataRoot);
    if (!fitsSocketAddress(path)) return linkSocketError(kSystemError, "no socket address fits the data root");
    if (auto made = privateFolder(path.parent_path()); !made) return made.error();

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return linkSocketSystemError("cannot create the link socket", errno);
    sockaddr_un address = linkSocketAddress(path);
    auto bindIt = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0; };
    if (!bindIt()) {
        if (errno != EADDRINUSE) {
            int saved = errno;
            ::close(fd);
            return linkSocketSystemError("cannot bind the link socket", saved);
        }
        // A live listener keeps its socket; a stale file from a crashed run goes.
        if (int other = connectLinkSocket(path); other >= 0) {
            ::close(other);
            ::close(fd);
            return linkSocketError(kInUse, "another quenvar already uses this data root");
        }
        ::unlink(path.c_str());
        if (!bindIt()) {
            int saved = errno;
            ::close(fd);
            return linkSocketSystemError("cannot bind the link socket", saved);
        }
    }
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return linkSocketSystemError("cannot listen on the link socket", saved);
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return linkSocketSystemError("cannot create the link socket's wake pipe", saved);
    }
    return std::make_unique<LinkSocket>(Passkey{}, std::move(path), fd, wake[0], wake[1]);
}

LinkSocket::LinkSocket(Passkey, std::filesystem::path path, int listenFd, int wakeRead, int wakeWrite)
    : path_(std::move(path)), listenFd_(listenFd), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {
    thread_ = std::thread([this] { serve(); });
}

LinkSocket::~LinkSocket() {
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_, &byte, 1);
    // The thread leaves its poll at once on the wake byte.
    if (thread_.joinable()) thread_.join();
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
    ::unlink(path_.c_str());
}

void LinkSocket::serve() {
    std::map<int, LinkSocketClient> clients;
    std::vector<pollfd> fds;
    char chunk[16 * 1024];
    while (true) {
        fds.clear();
        fds.push_back({wakeRead_, POLLIN, 0});
        if (clients.size() < kLinkSocketMaxClients) fds.push_back({listenFd_, POLLIN, 0});
        for (const auto& entry : clients) fds.push_back({entry.first, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            spdlog::error("link socket: poll failed: {}", std::strerror(errno));
            break;
        }
        if (fds[0].revents) break;
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == listenFd_) {
                int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client >= 0) clients.emplace(client, LinkSocketClient{});
                continue;
            }
            auto found = clients.find(fds[i].fd);
            if (found == clients.end()) continue;
            ssize_t got = ::read(found->first, chunk, sizeof(chunk));
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            bool atEnd = got <= 0;
            if (got > 0) found->second.buffer.append(chunk, static_cast<std::size_t>(got));
            takeLinkSocketLines(found->second, atEnd);
            if (atEnd) {
                ::close(found->first);
                clients.erase(found);
            }
        }
    }
    for (const auto& entry : clients) ::close(entry.first);
}

Result<void> LinkSocket::send(const std::filesystem::path& dataRoot, std::string_view line) {
    std::filesystem::path path = pathForDataRoot(dataRoot);
    int fd = connectLinkSocket(path);
    if (fd < 0) {
        if (errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR)
            return linkSocketError(kNoListener, "no app listens on the data root");
        return linkSocketSystemError("cannot reach the app", errno);
    }
    std::string text(line);
    text.push_back('\n');
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t wrote = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            return linkSocketSystemError("cannot write to the app", saved);
        }
        sent += static_cast<std::size_t>(wrote);
    }
    ::shutdown(fd, SHUT_WR);
    // Wait for the app to close its side, so the line is in before we exit.
    char byte;
    while (::read(fd, &byte, 1) > 0) {
    }
    ::close(fd);
    return {};
}

void LinkSocket::handleLine(std::string_view line) {
    auto parsed = Json::parse(line);
    if (!parsed) {
        spdlog::warn("link socket: dropped a line that is not JSON ({} bytes)", line.size());
        return;
    }
    auto object = as<Dictionary>(*parsed);
    if (!object) {
        spdlog::warn("link socket: dropped a line that is not a JSON object");
        return;
    }
    if (auto event = as<String>(object->objectForKey("event"))) {
        auto appEvent = linkSocketEvent(event->utf8());
        if (!appEvent) {
            spdlog::warn("link socket: dropped an unknown event");
            return;
        }
        Application::shared().raise(*appEvent);
        return;
    }
    if (auto push = object->objectForKey("push")) {
        auto payload = as<Dictionary>(push);
        if (!payload) {
            spdlog::warn("link socket: dropped a push that is not a JSON object");
            return;
        }
        Application::shared().didReceiveRemoteNotification(payload->mutableCopy());
        return;
    }
    auto text = as<String>(object->objectForKey("url"));
    if (!text) {
        spdlog::warn("link socket: dropped a line with neither a link nor an event");
        return;
    }
    auto url = URL::URLWithString(text->utf8());
    if (!url || url->scheme().empty()) {
        spdlog::warn("link socket: dropped a link that cannot be read");
        return;
    }
    std::string source;
    if (auto given = as<String>(object->objectForKey("source"))) source = given->utf8();
    Application::shared().openURL(std::move(url), source, object->objectForKey("annotation"));
}

} // namespace base
