#include "app/NetWork/QVCrashReporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/testing/TempFolder.h"

namespace {

std::string crashReporterTestRead(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The handler runs in a forked child (the death test's), never in this process.
[[noreturn]] void crashReporterTestCrash(int signal) {
    QVCrashReporter::installHandler();
    if (signal == SIGSEGV) {
        volatile int* volatile nowhere = nullptr;  // opaque, so no trap is put in its place
        *nowhere = 1;  // a real fault, not a raised signal
    } else if (signal == SIGABRT) {
        std::abort();
    }
    std::raise(signal);
    std::_Exit(0);
}

TEST(QVCrashReporterTest, FatalSignalWritesAReportAndStillEndsTheProcess) {
    if (!QVCrashReporter::handlerSupported()) GTEST_SKIP() << "a sanitizer handles fatal signals in this build";
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGFPE, "SIGFPE"},
                          Case{SIGBUS, "SIGBUS"}, Case{SIGILL, "SIGILL"}}) {
        SCOPED_TRACE(c.name);
        base::testing::TempFolder root("qv-crash");
        const auto folder = root / "Library/Caches/CrashReports";
        ASSERT_TRUE(QVCrashReporter::prepare(folder, "3.1.0"));
        EXPECT_EXIT(crashReporterTestCrash(c.signal), ::testing::KilledBySignal(c.signal), "");
        const auto reports = QVCrashReporter::pendingReports(folder);
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = crashReporterTestRead(reports[0]);
        EXPECT_EQ(report.rfind("signal " + std::to_string(c.signal) + " (" + c.name + ")\ntime ", 0), 0u) << report;
        EXPECT_NE(report.find("\nversion 3.1.0\nbacktrace:\n"), std::string::npos) << report;
        // backtrace_symbols_fd wrote frames after the header: the handler's own at least.
        EXPECT_GT(report.size(), report.find("backtrace:\n") + 20) << report;
    }
    // This process kept its own handling of the signals.
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(QVCrashReporterTest, PendingReportsAreTheHandlersFilesOldestFirst) {
    base::testing::TempFolder folder("qv-crash");
    for (const char* name : {"crash-000000000200-7.crash", "notes.txt", "crash-000000000100-9.crash",
                             "crash-000000000150-1.crash.part", "other.crash"})
        std::ofstream(folder / name) << "x";
    const auto reports = QVCrashReporter::pendingReports(folder.path());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].filename(), "crash-000000000100-9.crash");
    EXPECT_EQ(reports[1].filename(), "crash-000000000200-7.crash");
    EXPECT_TRUE(QVCrashReporter::pendingReports(folder / "missing").empty());
}

TEST(QVCrashReporterTest, PrepareRefusesAFolderItCannotMake) {
    base::testing::TempFolder root("qv-crash");
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(QVCrashReporter::prepare(root / "file" / "CrashReports", "1"));
    EXPECT_FALSE(QVCrashReporter::prepare({}, "1"));
}

} // namespace
