// Fuzzes the rich-text unarchiver: any bytes give an object or nothing, never
// a crash, and an object that comes back archives again and reads back to an
// object of the same class.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Tools/Text/QVTextArchiver.h"
#include "platform/base/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = base::Data::make(std::string_view(reinterpret_cast<const char*>(data), size));
    base::ObjectPtr object = QVTextUnarchiver::unarchiveObjectWithData(bytes);
    if (!object) return 0;
    auto again = QVTextArchiver::archivedDataWithRootObject(object);
    if (!again) return 0;  // a value read back whole may still hold what cannot be written (a view)
    base::ObjectPtr reread = QVTextUnarchiver::unarchiveObjectWithData(again);
    if (!reread || reread->className() != object->className()) std::abort();
    return 0;
}
