#include "bench/HeadlessAppBench.h"

#include <cstdio>
#include <regex>

#include "bench/BenchTiming.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StandIn.h"

namespace headless_bench {

namespace fs = std::filesystem;

pid_t startApp(const testing_support::StandIn& standIn, const fs::path& home, const fs::path& script,
               const fs::path& logFile) {
    return testing_support::startWithLog(
        QV_QUENVAR_PATH,
        testing_support::headlessArguments(home, standIn.baseUrl(), script, testing_support::withStandInHosts(standIn)),
        logFile);
}

std::optional<double> logTimeMs(const std::string& line) {
    static const std::regex stamp(R"(^\[\d{4}-\d{2}-\d{2} (\d{2}):(\d{2}):(\d{2})\.(\d{3})\])");
    std::smatch m;
    if (!std::regex_search(line, m, stamp)) return std::nullopt;
    return ((std::stod(m[1]) * 60 + std::stod(m[2])) * 60 + std::stod(m[3])) * 1000 + std::stod(m[4]);
}

double median(std::vector<double> values) { return bench_timing::percentile(std::move(values), 0.5); }

void dumpLog(const fs::path& logFile) {
    std::fprintf(stderr, "%s\n", testing_support::readTextFile(logFile).c_str());
}

} // namespace headless_bench
