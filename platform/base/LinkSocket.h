#pragma once

// The running app's door for links and app switches from other programs (the
// outside-platform simulator, `quenvar --open-url`): a Unix-domain socket
// below the data root. Each line is one JSON object:
//   {"url": "...", "source": "...", "annotation": ...}  opens a link
//   {"event": "background" | "foreground" | "active"}   an app switch
//   {"push": {...}}                                       a push for the app
//   {"store": {...}}                                      the store's news, posted as
//                                                         kLinkSocketStoreNotification
// Lines longer than kMaxLineBytes, bad JSON, unknown events and unparsable
// links are dropped and logged (never their text, at most once a second with
// a count); the app carries on.
// The app answers each non-empty line on the same connection with "ok" or
// "refused: <reason>". It acts on a line only once its "ok" was delivered:
// a sender that has given up (closed, or shut its reading side) gets no
// action behind its back.
// Any local process may connect, so no connection can hold the door: one
// that sends no complete line within the idle time-out is closed, and a new
// connection past the limit closes the one idle longest instead of waiting.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/base/Result.h"

namespace base {

// Posted on the main thread with a {"store": ...} line's object.
inline constexpr std::string_view kLinkSocketStoreNotification = "base.LinkSocket.store";

struct LinkSocketLimits {
    // A connection closes when it sends no complete line for this long.
    std::chrono::milliseconds idleTimeout{2000};
    // Connections served at once.
    std::size_t maxClients = 16;
};

class LinkSocket {
    struct Passkey {};

public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    static constexpr std::string_view kErrorDomain = "base.link-socket";
    enum ErrorCode : std::int64_t { kNoListener = 1, kSystemError = 2, kInUse = 3, kTimedOut = 4, kRefused = 5 };
    // How long send() waits for the app to take its line.
    static constexpr std::chrono::milliseconds kSendTimeout{5000};

    // Where the socket of the app using `dataRoot` lives: "tmp/quenvar-link.sock"
    // below it, or, when that path is too long for a socket address, a file
    // named by a hash of the root in $XDG_RUNTIME_DIR (or a private folder in /tmp).
    static std::filesystem::path pathForDataRoot(const std::filesystem::path& dataRoot);

    // Listens for the app on `dataRoot` (folder 0700, socket 0600). A stale
    // socket file is replaced; one with a live listener is an error (kInUse).
    static Result<std::unique_ptr<LinkSocket>> listen(const std::filesystem::path& dataRoot,
                                                      LinkSocketLimits limits = {});

    // Sends one line (or several, each ended by a newline) to the app on
    // `dataRoot`; kNoListener when none runs, kRefused when the app refused a
    // line (the message names why), kTimedOut when the app has not answered
    // within `timeout` (the lines it had not answered then are never acted on).
    static Result<void> send(const std::filesystem::path& dataRoot, std::string_view line,
                             std::chrono::milliseconds timeout = kSendTimeout);

    // Why a line cannot be acted on; nothing when it can. Any thread.
    static std::optional<std::string> refusalForLine(std::string_view line);
    // Acts on one line on the main thread (the listener posts each line here).
    static void handleLine(std::string_view line);
    // Main thread: forgets the drops counted so far, as if none had been logged.
    static void resetDropLogForTesting();

    LinkSocket(Passkey, std::filesystem::path path, int listenFd, int wakeRead, int wakeWrite,
               LinkSocketLimits limits);
    ~LinkSocket();
    LinkSocket(const LinkSocket&) = delete;
    LinkSocket& operator=(const LinkSocket&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    void serve();

    std::filesystem::path path_;
    int listenFd_;
    int wakeRead_;
    int wakeWrite_;
    LinkSocketLimits limits_;
    std::thread thread_;
};

} // namespace base
