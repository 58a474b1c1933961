#pragma once

#include <cstddef>

namespace base {

// Tasks handed to concurrent dispatch queues (the global ones among them)
// that have not finished yet; scripted runs wait for them to settle.
std::size_t concurrentTasksPending();

} // namespace base
