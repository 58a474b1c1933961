#pragma once

// Crash reports of the analytics platform: a handler of the fatal signals
// writes a short report (signal, time, app version, backtrace) into a folder
// chosen beforehand, and the next start sends the reports found there to the
// platform, deleting each only once it was taken.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QVCrashReporter {
public:
    // "Library/Caches/CrashReports" of the current data root.
    static std::filesystem::path defaultFolder();

    // False in builds with a sanitizer, whose own handler of SIGSEGV must stay.
    static bool handlerSupported();
    // Whether a start asking for crash reports installs the handler. The
    // app's launcher allows it; test executables keep their default handling.
    static void setHandlerAllowed(bool allowed);
    static bool handlerAllowed();

    // Makes the folder and fixes everything the handler writes but the
    // signal, time and backtrace, so the handler needs no allocation.
    static bool prepare(const std::filesystem::path& folder, std::string_view appVersion);
    // Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT
    // (after prepare). Only sigaction and sigaltstack: safe in a forked child.
    static bool installHandler();
    // prepare and installHandler, when supported.
    static bool start(const std::filesystem::path& folder, std::string_view appVersion);

    // The reports the handler left there, oldest first.
    static std::vector<std::filesystem::path> pendingReports(const std::filesystem::path& folder);

    struct Upload {
        std::string serviceUrl;  // the platform's crash-report address
        std::string appKey;
        std::string appVersion;
    };
    // Sends every pending report (main queue replies); a report the service
    // takes is deleted, any other stays for the next start. `done` gets the
    // counts of sent and kept reports, on the main queue.
    static void sendPendingReports(const std::filesystem::path& folder, Upload upload,
                                   std::function<void(std::size_t sent, std::size_t kept)> done = {});
};
