#pragma once

#include <csignal>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

namespace base {

// Turns signals into calls on a helper thread. The handler itself only writes
// the signal number to a pipe (async-signal-safe); the helper thread reads it
// and calls back. One watcher at a time per process.
class SignalWatcher {
public:
    using Handler = std::function<void(int signal)>;

    struct Key {  // made through start()
    private:
        Key() = default;
        friend class SignalWatcher;
    };
    SignalWatcher(Key, int readFd, int writeFd, Handler handler);
    // Restores the previous handlers and stops the helper thread.
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // Nothing when a watcher is already running or the handlers cannot be set.
    static std::unique_ptr<SignalWatcher> start(std::initializer_list<int> signals, Handler handler);

private:
    void readLoop();

    int readFd_;
    int writeFd_;
    Handler handler_;
    std::vector<std::pair<int, struct sigaction>> previous_;
    std::thread thread_;
};

} // namespace base
