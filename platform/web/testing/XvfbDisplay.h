#pragma once
// Gives tests and benchmarks an X display for the web engine: the one in
// DISPLAY when set, else an Xvfb of their own, started once per process and
// stopped when the process ends.

#include <string>

namespace web_testing {

// Sets DISPLAY when it had to start a server. Returns false (and why in
// `failure`) when no display could be had.
bool ensureXDisplay(std::string* failure = nullptr);

// An address nothing listens on: a loopback port that was free a moment ago.
std::string deadLoopbackURL();

}  // namespace web_testing
