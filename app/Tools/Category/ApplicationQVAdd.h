#pragma once

// What the app asks about itself: its folders, its bundle's strings and its
// own memory and processor use.

#include <cstdint>
#include <filesystem>
#include <string>

class ApplicationQVAdd {
public:
    ApplicationQVAdd() = delete;

    static std::filesystem::path documentsURL();
    static std::filesystem::path cachesURL();
    static std::filesystem::path libraryURL();

    // The main bundle's Info.plist strings; empty when absent.
    static std::string appBundleName();
    static std::string appBundleID();
    static std::string appVersion();
    static std::string appBuildVersion();

    // Resident bytes of this process; -1 when unreadable.
    static std::int64_t memoryUsage();
    // Processor use as a fraction of one core; -1 when unreadable.
    static double cpuUsage();
};
