#pragma once

// What the acceptance tests that start the app (or a demo) as a child share:
// its start with the log in a file, the wait for a file its script writes,
// the wait for its end, and reading what it wrote.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class StandIn;

// Starts `program` with `arguments`, its stdout and stderr appended to `log`
// (a second run under one name keeps the first one's lines). The process id,
// or -1 when it did not start.
pid_t startWithLog(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& log);

// "--headless --home HOME --api API [between...] --script SCRIPT [after...]":
// the arguments of a scripted headless run.
std::vector<std::string> headlessArguments(const std::filesystem::path& home, const std::string& api,
                                           const std::filesystem::path& script,
                                           const std::vector<std::string>& between = {},
                                           const std::vector<std::string>& after = {});

// `before`, then the stand-in's content and binding hosts as "--host" arguments.
std::vector<std::string> withStandInHosts(const StandIn& standIn, std::vector<std::string> before = {});

// Waits for a started child to end: its exit code, or -1 when it never
// started, did not exit by itself or still ran after childRunLimit() (its
// stacks then go to its log).
int waitForExit(pid_t pid);

// Blocks until another process has written and closed `file`, or the time is
// up. With `app`, also stops once that child has ended (without reaping it):
// a script that failed writes nothing more.
bool awaitFile(const std::filesystem::path& file, std::chrono::milliseconds timeout, pid_t app = -1);

// Makes the app over `home` find the device on this network ("wifi", "4g"...).
void setDeviceNetworkType(const std::filesystem::path& home, const std::string& type);

// The whole of a text file (a log, a dump); empty when there is none.
std::string readTextFile(const std::filesystem::path& file);

// Copies a script into `folder` with every "SHOTS" in it made that folder, so
// its screenshots land beside the test's files. The copy's path.
std::filesystem::path scriptWithShotsIn(const std::filesystem::path& script, const std::filesystem::path& folder);

// When the environment variable `variable` names a folder, copies into it
// (under `under`) the files of `from` whose extension is one of `extensions`
// (every file when none is given), for a look by eye. Best effort.
void keepShots(const char* variable, const std::filesystem::path& from,
               const std::vector<std::string>& extensions = {".png"}, const std::filesystem::path& under = {});

// The same for the whole of `from`, its folders (the homes) too.
void keepFolder(const char* variable, const std::filesystem::path& from);

} // namespace testing_support
