#pragma once

#include <vector>

#include "platform/base/Argument.h"
#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/base/TimePoint.h"

namespace base {

class DispatchQueue;

// Calling methods by selector with a typed argument vector. The result is
// boxed: nothing for void, a Number for scalars, a Value for structs, the
// object itself for objects, the class object for a class. A selector the
// receiver does not answer, a wrong argument count or an argument that does
// not fit the method's parameter is an error (logged), and nothing runs.
// A class object as receiver reaches the class's class methods.
inline constexpr std::string_view kInvocationErrorDomain = "base.Invocation";
enum class InvocationError : std::int64_t {
    UnrecognizedSelector = 1,
    ArgumentCount = 2,
    ArgumentType = 3,
    NotAClass = 4,
    WouldDeadlock = 5, // a waiting perform on the queue the caller runs on
};

// Now, on the calling thread.
Result<ObjectPtr> invoke(Object& target, std::string_view selector, const std::vector<Argument>& arguments = {});

// After `delay` on the calling thread's run loop (on its clock, so a virtual
// clock drives it in tests). The target and the arguments are kept until it
// runs or is cancelled.
void performAfter(const ObjectPtr& target, std::string_view selector, std::vector<Argument> arguments, Duration delay);
// Cancels every pending performAfter on `target` (from this thread's run loop).
void cancelPreviousPerformRequests(const Object& target);

// On the main thread: at once when already there; otherwise handed to the
// main run loop, and with `wait` the caller blocks until it has run and gets
// the result (without it, the result is null).
Result<ObjectPtr> performOnMainThread(const ObjectPtr& target, std::string_view selector,
                                      std::vector<Argument> arguments, bool wait);
// On a dispatch queue, likewise (with `wait`, a synchronous dispatch).
Result<ObjectPtr> performOnQueue(DispatchQueue& queue, const ObjectPtr& target, std::string_view selector,
                                 std::vector<Argument> arguments, bool wait);
// On a background queue, not waiting.
void performInBackground(const ObjectPtr& target, std::string_view selector, std::vector<Argument> arguments);

} // namespace base
