#include "tests/support/MainLoopWait.h"

#include "platform/base/RunLoop.h"

namespace testing_support {

bool runUntil(const std::function<bool()>& done, base::Duration timeout) {
    return base::RunLoop::main().runUntil(done, timeout);
}

void runFor(base::Duration time) {
    base::RunLoop::main().runUntil([] { return false; }, time);
}

void runMainQueueDry() {
    // Bounded: a task that always queues another would never run dry.
    constexpr int kMostPasses = 1000;
    for (int pass = 0; pass < kMostPasses && base::RunLoop::main().runPending() > 0; ++pass) {
    }
}

}  // namespace testing_support
