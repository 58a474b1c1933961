#pragma once
// What the base-screens demo tells whoever drives it: one line a step on
// standard output ("anchors page 1 20", "deleted 消息 3"), flushed at once.

#include <string>

namespace basescreens {

void report(const std::string& line);

// Requests and image loads in flight: a scripted settle lets real time pass while any run.
int& requestsInFlight();

}  // namespace basescreens
