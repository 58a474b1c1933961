// Keyed archives come back from files that may be damaged: reading any bytes
// gives an object or an error, never a crash; whatever is read writes back
// out, and reading and writing that again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Log.h"

namespace {

void readAndRewrite(const std::string& bytes) {
    auto read = base::KeyedUnarchiver::unarchivedObject(bytes, {});
    if (!read || !*read) return;
    auto written = base::KeyedArchiver::archivedBytes(*read);
    if (!written) std::abort(); // everything read must be writable
    auto again = base::KeyedUnarchiver::unarchivedObject(*written, {});
    if (!again || !*again) std::abort();
    auto rewritten = base::KeyedArchiver::archivedBytes(*again);
    if (!rewritten || *rewritten != *written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        base::LogOptions options;
        options.level = base::LogLevel::off;
        options.console = false;
        options.systemLog = false;
        base::setupLogging(options);
        return true;
    }();
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    readAndRewrite(bytes);
    // With the checksum made to match, so the fuzzer reaches the reader's own checks.
    base::detail::keyed_archive::resealChecksum(bytes);
    readAndRewrite(bytes);
    return 0;
}
