// Fuzzes the JSON reader with every option combination, and checks that
// whatever it accepts writes back out and reads again to an equal value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Json.h"
#include "platform/base/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the options, the rest is the text.
    const std::uint8_t flags = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    base::JsonReadingOptions options;
    options.allowFragments = flags & 1;
    options.mutableContainers = flags & 2;
    options.mutableLeaves = flags & 4;

    auto parsed = base::Json::parse(text, options);
    if (!parsed.ok()) return 0;

    base::JsonWritingOptions writing;
    writing.fragmentsAllowed = true;
    writing.prettyPrinted = flags & 8;
    writing.sortedKeys = flags & 16;
    auto written = base::Json::write(parsed.value(), writing);
    if (!written.ok()) std::abort(); // everything read must be writable

    base::JsonReadingOptions again;
    again.allowFragments = true;
    auto reparsed = base::Json::parse(written.value(), again);
    if (!reparsed.ok() || !reparsed.value()->isEqual(*parsed.value())) std::abort();
    return 0;
}
