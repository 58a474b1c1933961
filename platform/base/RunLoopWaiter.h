#pragma once

#include <memory>

#include "platform/base/RunLoop.h"

namespace base {

// For layers that put a waiter of their own around the one a loop uses (the
// web engine's GLib descriptors around the window's events).
std::shared_ptr<RunLoop::Waiter> runLoopWaiter(RunLoop& loop);
// True for the loop's built-in waiter: nothing but wake() and the time-out end
// its wait, so a wrapping waiter may sleep in its stead.
bool isBuiltInRunLoopWaiter(const RunLoop::Waiter& waiter);

} // namespace base
