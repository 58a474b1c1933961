// Fuzzes the rich-text unarchiver as the pasteboard uses it (rich text's own
// classes only): any bytes give an object or nothing, never a crash, and an
// object that comes back archives again and reads back to an object of the
// same class. The seeds (corpus/text_archive_fuzz) are archives of real
// texts; each input is read as it is and again with its header's body length
// and checksum made to match, so mutations reach the decoder instead of
// stopping at the header.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Tools/Text/QVTextArchiver.h"
#include "platform/base/Data.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/Log.h"

namespace {

void readAndRewrite(const std::string& bytes) {
    const auto& text = QVTextUnarchiver::textClasses();
    base::ObjectPtr object = QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view(bytes)), text);
    if (!object) return;
    auto again = QVTextArchiver::archivedDataWithRootObject(object);
    if (!again) return;  // a value read back whole may still hold what the archiver leaves out
    base::ObjectPtr reread = QVTextUnarchiver::unarchiveObjectWithData(again, text);
    if (!reread || reread->className() != object->className()) std::abort();
}

// The header as the writer would have made it for these bytes.
void reseal(std::string& bytes) {
    namespace format = base::detail::keyed_archive;
    if (bytes.size() < format::kHeaderSize) return;
    std::uint64_t body = bytes.size() - format::kHeaderSize;
    for (std::size_t i = 0; i < 8; ++i)
        bytes[format::kBodyLengthOffset + i] = static_cast<char>((body >> (8 * i)) & 0xFF);
    format::resealChecksum(bytes);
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
    reseal(bytes);
    readAndRewrite(bytes);
    return 0;
}
