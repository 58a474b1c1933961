#include "platform/base/LinkSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Digest.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace base {
namespace {

constexpr const char* kLinkSocketFileName = "quenvar-link.sock";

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

// Connects to the socket without waiting; -1 with errno set when nobody
// listens (EAGAIN: a listener whose backlog is full).
int connectLinkSocket(const std::filesystem::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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

// Drops are counted on the main thread and logged at most once a second: a
// flood of garbage must not become a flood of log lines.
class LinkSocketDropLog {
public:
    static constexpr Duration kInterval = std::chrono::seconds(1);

    static LinkSocketDropLog& shared() {
        static LinkSocketDropLog log;
        return log;
    }

    void note(std::string_view reason) {
        const TimePoint now = Clock::now();
        if (!logged_ || (pending_ == 0 && now - lastLog_ >= kInterval)) {
            spdlog::warn("link socket: dropped a line ({})", reason);
            logged_ = true;
            lastLog_ = now;
            return;
        }
        ++pending_;
        latest_ = std::string(reason);
        if (flushScheduled_) return;
        flushScheduled_ = true;
        const Duration wait = lastLog_ + kInterval > now ? lastLog_ + kInterval - now : Duration::zero();
        DispatchQueue::main().after(wait, [this, generation = generation_] { flush(generation); });
    }

    void reset() {
        ++generation_;
        logged_ = false;
        flushScheduled_ = false;
        pending_ = 0;
        latest_.clear();
    }

private:
    void flush(std::uint64_t generation) {
        if (generation != generation_) return;
        flushScheduled_ = false;
        if (pending_ == 0) return;
        spdlog::warn("link socket: dropped {} more line(s) in the last second (latest: {})", pending_, latest_);
        pending_ = 0;
        lastLog_ = Clock::now();
    }

    std::uint64_t generation_ = 0;  // a flush scheduled before a reset is stale
    bool logged_ = false;
    bool flushScheduled_ = false;
    std::uint64_t pending_ = 0;
    std::string latest_;
    TimePoint lastLog_{};
};

void noteLinkSocketDrop(std::string reason) {
    if (RunLoop::isMainThread()) {
        LinkSocketDropLog::shared().note(reason);
        return;
    }
    RunLoop::main().post([reason = std::move(reason)] { LinkSocketDropLog::shared().note(reason); });
}

using LinkSocketSteady = std::chrono::steady_clock;

struct LinkSocketClient {
    std::string buffer;
    bool skipping = false;  // inside a line that grew past the limit
    LinkSocketSteady::time_point deadline;  // for the next complete line
};

// Answers one line on `fd` without waiting. False only when the sender is
// gone or has stopped reading (it gave up); a sender that is merely slow to
// read still counts as there.
bool answerLinkSocketLine(int fd, std::string_view answer) {
    std::string text(answer);
    text.push_back('\n');
    while (true) {
        if (::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0) return true;
        if (errno == EINTR) continue;
        return errno != EPIPE && errno != ECONNRESET && errno != ENOTCONN;
    }
}

void refuseLinkSocketLine(int fd, const std::string& reason) {
    noteLinkSocketDrop(reason);
    answerLinkSocketLine(fd, "refused: " + reason);
}

// A line is acted on only when it is sound and its sender still waits for
// the answer: one that gave up (and was told it failed) must not act later.
void takeLinkSocketLine(int fd, std::string line) {
    if (auto refusal = LinkSocket::refusalForLine(line)) return refuseLinkSocketLine(fd, *refusal);
    if (!answerLinkSocketLine(fd, "ok")) return noteLinkSocketDrop("its sender gave up waiting");
    RunLoop::main().post([line = std::move(line)] { LinkSocket::handleLine(line); });
}

// Hands each complete line of `client` to the main thread, answering each on
// `fd`; a line past the limit is refused and skipped up to its end. Answers
// whether a line ended.
bool takeLinkSocketLines(int fd, LinkSocketClient& client, bool atEnd) {
    std::size_t start = 0;
    bool ended = false;
    while (true) {
        std::size_t newline = client.buffer.find('\n', start);
        if (newline == std::string::npos) break;
        ended = true;
        if (client.skipping) {
            client.skipping = false;
        } else if (newline - start > LinkSocket::kMaxLineBytes) {
            refuseLinkSocketLine(fd, "over the length limit");
        } else if (newline > start) {
            takeLinkSocketLine(fd, client.buffer.substr(start, newline - start));
        }
        start = newline + 1;
    }
    client.buffer.erase(0, start);
    if (client.buffer.size() > LinkSocket::kMaxLineBytes) {
        if (!client.skipping) refuseLinkSocketLine(fd, "over the length limit");
        client.skipping = true;
        client.buffer.clear();
    }
    if (atEnd && !client.skipping && !client.buffer.empty()) {
        takeLinkSocketLine(fd, std::move(client.buffer));
        client.buffer.clear();
    }
    return ended;
}

// Milliseconds until `deadline` for poll, rounded up; 0 once it has passed.
int linkSocketPollWait(LinkSocketSteady::time_point deadline) {
    auto left = deadline - LinkSocketSteady::now();
    if (left <= LinkSocketSteady::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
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

Result<std::unique_ptr<LinkSocket>> LinkSocket::listen(const std::filesystem::path& dataRoot,
                                                      LinkSocketLimits limits) {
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
        int other = connectLinkSocket(path);
        if (other >= 0 || errno == EAGAIN) {
            if (other >= 0) ::close(other);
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
    if (limits.maxClients == 0) limits.maxClients = 1;
    return std::make_unique<LinkSocket>(Passkey{}, std::move(path), fd, wake[0], wake[1], limits);
}

LinkSocket::LinkSocket(Passkey, std::filesystem::path path, int listenFd, int wakeRead, int wakeWrite,
                       LinkSocketLimits limits)
    : path_(std::move(path)), listenFd_(listenFd), wakeRead_(wakeRead), wakeWrite_(wakeWrite), limits_(limits) {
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
    auto closeClient = [&clients](std::map<int, LinkSocketClient>::iterator client) {
        ::close(client->first);
        return clients.erase(client);
    };
    while (true) {
        fds.clear();
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        int wait = -1;
        for (const auto& entry : clients) {
            fds.push_back({entry.first, POLLIN, 0});
            int left = linkSocketPollWait(entry.second.deadline);
            if (wait < 0 || left < wait) wait = left;
        }
        if (::poll(fds.data(), fds.size(), wait) < 0) {
            if (errno == EINTR) continue;
            spdlog::error("link socket: poll failed: {}", std::strerror(errno));
            break;
        }
        if (fds[0].revents) break;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            auto found = clients.find(fds[i].fd);
            if (found == clients.end()) continue;
            ssize_t got = ::read(found->first, chunk, sizeof(chunk));
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            bool atEnd = got <= 0;
            if (got > 0) found->second.buffer.append(chunk, static_cast<std::size_t>(got));
            if (takeLinkSocketLines(found->first, found->second, atEnd))
                found->second.deadline = LinkSocketSteady::now() + limits_.idleTimeout;
            if (atEnd) closeClient(found);
        }
        // Whoever sent no complete line in time loses its place.
        const auto now = LinkSocketSteady::now();
        for (auto client = clients.begin(); client != clients.end();) {
            if (client->second.deadline > now) {
                ++client;
                continue;
            }
            if (!client->second.buffer.empty() && !client->second.skipping)
                refuseLinkSocketLine(client->first, "no line end in time");
            client = closeClient(client);
        }
        // Take every waiting connection; past the limit the one idle longest goes.
        if (!fds[1].revents) continue;
        while (true) {
            int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (clients.size() >= limits_.maxClients) {
                auto oldest = std::min_element(clients.begin(), clients.end(), [](const auto& a, const auto& b) {
                    return a.second.deadline < b.second.deadline;
                });
                if (!oldest->second.buffer.empty() && !oldest->second.skipping)
                    refuseLinkSocketLine(oldest->first, "pushed out by newer connections");
                closeClient(oldest);
            }
            clients.emplace(client, LinkSocketClient{{}, false, LinkSocketSteady::now() + limits_.idleTimeout});
        }
    }
    for (const auto& entry : clients) ::close(entry.first);
}

Result<void> LinkSocket::send(const std::filesystem::path& dataRoot, std::string_view line,
                              std::chrono::milliseconds timeout) {
    const auto deadline = LinkSocketSteady::now() + timeout;
    auto timedOut = [] { return linkSocketError(kTimedOut, "the app did not take the link in time"); };
    std::filesystem::path path = pathForDataRoot(dataRoot);
    // A listener whose backlog is full answers EAGAIN: try again until the
    // deadline rather than hang in connect.
    int fd = -1;
    while ((fd = connectLinkSocket(path)) < 0) {
        int saved = errno;
        if (saved == ENOENT || saved == ECONNREFUSED || saved == ENOTDIR)
            return linkSocketError(kNoListener, "no app listens on the data root");
        if (saved != EAGAIN && saved != EINTR) return linkSocketSystemError("cannot reach the app", saved);
        if (LinkSocketSteady::now() >= deadline) return timedOut();
        ::poll(nullptr, 0, std::min(linkSocketPollWait(deadline), 20));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Waits until `fd` is ready for `events`; false past the deadline.
    auto ready = [&](short events) {
        while (true) {
            pollfd one{fd, events, 0};
            int got = ::poll(&one, 1, linkSocketPollWait(deadline));
            if (got > 0) return true;
            if (got == 0) return false;
            if (errno != EINTR) return false;
        }
    };
    std::string text(line);
    text.push_back('\n');
    // The app answers every non-empty line: "ok" or "refused: <reason>".
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) ++lines;
    std::size_t sent = 0;
    while (sent < text.size()) {
        ssize_t wrote = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) return linkSocketSystemError("cannot write to the app", errno);
            if (!ready(POLLOUT)) return timedOut();
            continue;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answers;
    std::optional<std::string> refusal;
    std::size_t answered = 0;
    // Reads what has arrived; true once every line is answered or the app closed.
    auto readAnswers = [&]() -> Result<bool> {
        char chunk[512];
        while (true) {
            ssize_t got = ::read(fd, chunk, sizeof(chunk));
            if (got == 0) return true;  // an app that answers nothing closes when it has everything
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN) return false;
                // A reset: the app closed the connection without reading it all.
                return linkSocketSystemError("the app dropped the link", errno);
            }
            answers.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; (end = answers.find('\n')) != std::string::npos;) {
                std::string answer = answers.substr(0, end);
                answers.erase(0, end + 1);
                ++answered;
                constexpr std::string_view kRefusedPrefix = "refused: ";
                if (!refusal && answer.rfind(kRefusedPrefix, 0) == 0) refusal = answer.substr(kRefusedPrefix.size());
            }
            if (answered >= lines) return true;
            if (answers.size() > 4096) return linkSocketSystemError("the app's answer cannot be read", EPROTO);
        }
    };
    while (true) {
        auto done = readAnswers();
        if (!done) return done.error();
        if (*done) break;
        if (!ready(POLLIN)) {
            // Giving up: from now on the app cannot answer, so it will not act
            // on a line it has not answered yet; an answer already here counts.
            ::shutdown(fd, SHUT_RD);
            auto last = readAnswers();
            if (!last) return last.error();
            if (answered < lines) return timedOut();
            break;
        }
    }
    if (refusal) return linkSocketError(kRefused, *refusal);
    return {};
}

void LinkSocket::resetDropLogForTesting() { LinkSocketDropLog::shared().reset(); }

std::optional<std::string> LinkSocket::refusalForLine(std::string_view line) {
    if (line.size() > kMaxLineBytes) return "over the length limit";
    auto parsed = Json::parse(line);
    if (!parsed) return "not JSON";
    auto object = as<Dictionary>(*parsed);
    if (!object) return "not a JSON object";
    if (auto event = as<String>(object->objectForKey("event"))) {
        if (!linkSocketEvent(event->utf8())) return "an unknown event";
        return std::nullopt;
    }
    if (auto push = object->objectForKey("push")) {
        if (!as<Dictionary>(push)) return "a push that is not a JSON object";
        return std::nullopt;
    }
    if (auto store = object->objectForKey("store")) {
        if (!as<Dictionary>(store)) return "store news that is not a JSON object";
        return std::nullopt;
    }
    auto text = as<String>(object->objectForKey("url"));
    if (!text) return "neither a link nor an event";
    auto url = URL::URLWithString(text->utf8());
    if (!url || url->scheme().empty()) return "a link that cannot be read";
    return std::nullopt;
}

void LinkSocket::handleLine(std::string_view line) {
    if (auto refusal = refusalForLine(line)) {
        noteLinkSocketDrop(*refusal);
        return;
    }
    auto parsed = Json::parse(line);
    auto object = parsed ? as<Dictionary>(*parsed) : nullptr;
    if (!object) return;
    if (auto event = as<String>(object->objectForKey("event"))) {
        if (auto appEvent = linkSocketEvent(event->utf8())) Application::shared().raise(*appEvent);
        return;
    }
    if (auto push = object->objectForKey("push")) {
        if (auto payload = as<Dictionary>(push)) Application::shared().didReceiveRemoteNotification(payload->mutableCopy());
        return;
    }
    if (auto store = as<Dictionary>(object->objectForKey("store"))) {
        NotificationCenter::defaultCenter().post(std::string(kLinkSocketStoreNotification), store);
        return;
    }
    auto text = as<String>(object->objectForKey("url"));
    auto url = text ? URL::URLWithString(text->utf8()) : nullptr;
    if (!url) return;
    std::string source;
    if (auto given = as<String>(object->objectForKey("source"))) source = given->utf8();
    Application::shared().openURL(std::move(url), source, object->objectForKey("annotation"));
}

} // namespace base
