#pragma once
// What the benchmarks that drive the headless app share (beside
// testing_support::makeSignedInHome): the app started on a script with its
// log in a file, and the log's time stamps.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {
class StandIn;
}

namespace headless_bench {

// Starts `quenvar --headless` over `home` against the stand-in on `script`,
// stdout and stderr appended to `logFile`. Returns the pid, or -1.
pid_t startApp(const testing_support::StandIn& standIn, const std::filesystem::path& home,
               const std::filesystem::path& script, const std::filesystem::path& logFile);

// "[2026-12-14 20:21:45.226] ..." -> milliseconds of that day.
std::optional<double> logTimeMs(const std::string& line);

double median(std::vector<double> values);

// The whole log on stderr, when a run measured nothing.
void dumpLog(const std::filesystem::path& logFile);

} // namespace headless_bench
