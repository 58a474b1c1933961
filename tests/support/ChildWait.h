#pragma once

// Waiting for a child the test started, never for ever: a child that hangs
// fails its own test with its threads' stacks in its log, instead of holding
// the whole executable until ctest's time-out kills it without a word.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Starts `argv` (argv[0] looked up on the PATH when it has no slash) with
// its stdout and stderr appended to `log`; the process id, or -1.
pid_t spawnWithLog(const std::vector<std::string>& argv, const std::filesystem::path& log);

// How long a scripted program may run: QV_CHILD_LIMIT_SECONDS, or 300 s
// (a sanitizer build on two loaded cores runs the longest scripts in ~60 s).
std::chrono::seconds childRunLimit();

// Waits for `pid` to end within `limit`; its exit code, or -1 when it died of
// a signal. A child still running then gets a line saying so in `log`, the
// stacks of its threads when gdb is at hand, and is killed: -1.
int waitForChild(pid_t pid, std::chrono::seconds limit, const std::filesystem::path& log);

// Appends the stacks of every thread of `pid` to `log` (best effort: needs
// gdb and the right to trace the child).
void writeStacks(pid_t pid, const std::filesystem::path& log);

} // namespace testing_support
