#pragma once

// Player threads are never joined while the program runs: stopping a player
// must not wait on the network. At exit they are told to end and awaited for
// a moment, so none outlives the logger and the libraries that exit tears
// down under it.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class PlayerCore;

class PlayerThreadCensus {
public:
    static PlayerThreadCensus& shared();

    // Called before starting a thread for `core` (by a thread still counted,
    // so the count never touches zero in between).
    void enter(const std::shared_ptr<PlayerCore>& core);
    // Called by the thread as its very last step.
    void leave();
    int running() const;
    // Aborts every player with a thread still running and waits up to `limit`
    // for the threads to end; true when they did.
    bool endAll(std::chrono::milliseconds limit);

private:
    PlayerThreadCensus() = default;

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
    std::vector<std::weak_ptr<PlayerCore>> cores_;
    bool exitHookInstalled_ = false;
};

} // namespace media
