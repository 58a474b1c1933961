#include "platform/media/PlayerThreadCensus.h"

#include <algorithm>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/media/PlayerCore.h"

namespace media {

namespace {
constexpr std::chrono::seconds kExitWait{5};
}

PlayerThreadCensus& PlayerThreadCensus::shared() {
    static PlayerThreadCensus census;
    return census;
}

void PlayerThreadCensus::enter(const std::shared_ptr<PlayerCore>& core) {
    bool installHook = false;
    {
        std::lock_guard lock(mutex_);
        ++running_;
        std::erase_if(cores_, [](const std::weak_ptr<PlayerCore>& known) { return known.expired(); });
        cores_.push_back(core);
        installHook = !exitHookInstalled_;
        exitHookInstalled_ = true;
    }
    if (installHook) {
        // Exit handlers and static destructors run in reverse order: the
        // logger made before the hook is torn down after it.
        spdlog::default_logger();
        std::atexit([] { shared().endAll(kExitWait); });
    }
}

void PlayerThreadCensus::leave() {
    std::lock_guard lock(mutex_);
    if (--running_ == 0) ended_.notify_all();
}

int PlayerThreadCensus::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

bool PlayerThreadCensus::endAll(std::chrono::milliseconds limit) {
    std::vector<std::shared_ptr<PlayerCore>> alive;
    {
        std::lock_guard lock(mutex_);
        for (auto& known : cores_)
            if (auto core = known.lock()) alive.push_back(std::move(core));
    }
    for (auto& core : alive) {
        core->abort = true;
        core->notifyAll();
    }
    alive.clear();
    std::unique_lock lock(mutex_);
    const bool ended = ended_.wait_for(lock, limit, [this] { return running_ == 0; });
    if (!ended) spdlog::warn("player: {} thread(s) still running after {} ms", running_, limit.count());
    return ended;
}

} // namespace media
