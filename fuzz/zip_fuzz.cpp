// Fuzzes zip extraction: the bytes are an archive unpacked into a fresh
// folder. Whatever the bytes, extraction must not crash, must write nothing
// beside its destination and must leave no staging folder behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/ZipArchive.h"
#include "platform/base/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const base::testing::TempFolder& root() {
    static const base::testing::TempFolder folder("qv-zip-fuzz");
    return folder;
}

} // namespace

// Refused archives are logged; at thousands of runs a second that is noise.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archive = root() / "input.zip";
    const fs::path work = root() / "work";
    const fs::path destination = work / "pack";
    std::error_code error;
    fs::remove_all(work, error);
    fs::create_directories(work, error);
    std::ofstream(archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));

    base::ZipExtractOptions options;
    options.maxTotalBytes = 64 << 20; // keep runs quick; bombs are refused either way
    auto result = base::ZipArchive::extract(archive, destination, options);

    // Only the destination may appear beside it, and only on success.
    for (const fs::directory_entry& item : fs::directory_iterator(work, error)) {
        if (item.path() != destination || !result.ok()) std::abort();
    }
    for (const fs::directory_entry& item : fs::directory_iterator(root().path(), error)) {
        if (item.path() != archive && item.path() != work) std::abort();
    }
    return 0;
}
