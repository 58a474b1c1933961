#pragma once
// Waiting in tests for work that finishes on the main run loop (replies from
// the stand-in, notifications posted back to the main thread).

#include <chrono>
#include <functional>

#include "platform/base/TimePoint.h"

namespace testing_support {

// Runs the main loop until `done` holds; false when `timeout` passed first.
bool runUntil(const std::function<bool()>& done, base::Duration timeout = std::chrono::seconds(20));

// Runs the main loop for `time`, whatever happens.
void runFor(base::Duration time);

// Runs what the main queue holds, and what that queues in turn, until a pass
// finds nothing to run: a fixed time alone can end before a loaded machine
// ran a chain of hops.
void runMainQueueDry();

}  // namespace testing_support
