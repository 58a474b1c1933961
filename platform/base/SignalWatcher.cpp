#include "platform/base/SignalWatcher.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace base {
namespace {

// The pipe the handler writes to; -1 when no watcher runs.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads this");

// Written to the pipe to stop the helper thread; no signal has number 0.
constexpr unsigned char kStopByte = 0;

void onSignal(int signal) {
    const int savedErrno = errno;
    const int fd = signalPipe.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe drops the signal; there is nothing safer to do here.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

SignalWatcher::SignalWatcher(Key, int readFd, int writeFd, Handler handler)
    : readFd_(readFd), writeFd_(writeFd), handler_(std::move(handler)) {}

std::unique_ptr<SignalWatcher> SignalWatcher::start(std::initializer_list<int> signals, Handler handler) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        spdlog::error("SignalWatcher: pipe2 failed: {}", std::strerror(errno));
        return nullptr;
    }
    // The write end must never block inside a handler.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    int expected = -1;
    if (!signalPipe.compare_exchange_strong(expected, fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        spdlog::error("SignalWatcher: signal handlers are already installed");
        return nullptr;
    }
    auto watcher = std::make_unique<SignalWatcher>(Key{}, fds[0], fds[1], std::move(handler));
    for (const int signal : signals) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction previous {};
        if (::sigaction(signal, &action, &previous) != 0) {
            spdlog::error("SignalWatcher: cannot handle signal {}: {}", signal, std::strerror(errno));
            return nullptr;  // the destructor restores what was set so far
        }
        watcher->previous_.emplace_back(signal, previous);
    }
    watcher->thread_ = std::thread([raw = watcher.get()] { raw->readLoop(); });
    return watcher;
}

SignalWatcher::~SignalWatcher() {
    for (const auto& [signal, previous] : previous_) ::sigaction(signal, &previous, nullptr);
    signalPipe.store(-1);
    if (thread_.joinable()) {
        const unsigned char stop = kStopByte;
        while (::write(writeFd_, &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    ::close(readFd_);
    ::close(writeFd_);
}

void SignalWatcher::readLoop() {
    pthread_setname_np(pthread_self(), "qv-signals");
    while (true) {
        unsigned char byte = 0;
        const auto got = ::read(readFd_, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kStopByte) return;
        handler_(byte);
    }
}

} // namespace base
