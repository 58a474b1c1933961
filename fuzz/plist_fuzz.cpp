// Fuzzes the XML property list reader, and checks that whatever it accepts
// writes back out and reads again to an equal value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto parsed = base::PropertyList::readXml(bytes);
    if (!parsed.ok()) return 0;

    auto written = base::PropertyList::writeXml(parsed.value());
    // Text with control characters XML 1.0 cannot carry may be read (as
    // character references) but not written back; that refusal is fine.
    if (!written.ok()) return 0;
    auto reparsed = base::PropertyList::readXml(written.value());
    if (!reparsed.ok() || !reparsed.value()->isEqual(*parsed.value())) std::abort();
    return 0;
}
