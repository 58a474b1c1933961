#include "tests/support/MainLoopWait.h"

#include "platform/base/RunLoop.h"

namespace testing_support {

bool runUntil(const std::function<bool()>& done, base::Duration timeout) {
    return base::RunLoop::main().runUntil(done, timeout);
}

void runFor(base::Duration time) {
    base::RunLoop::main().runUntil([] { return false; }, time);
}

}  // namespace testing_support
