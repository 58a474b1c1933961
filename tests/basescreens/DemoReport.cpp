#include "tests/basescreens/DemoReport.h"

#include <cstdio>

namespace basescreens {

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int& requestsInFlight() {
    static int count = 0;
    return count;
}

}  // namespace basescreens
