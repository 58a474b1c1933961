#include "app/AppBox/Persistence/QVPersistenceBlobCoder.h"

#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

namespace QVPersistenceBlobCoder {

base::Result<std::vector<std::uint8_t>> archive(const base::ObjectPtr& object) {
    auto bytes = base::KeyedArchiver::archivedBytes(object);
    if (!bytes) return bytes.error();
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

base::Result<base::ObjectPtr> unarchive(std::span<const std::uint8_t> bytes,
                                        const std::vector<std::string>& allowedClasses) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return base::KeyedUnarchiver::unarchivedObject(view, allowedClasses);
}

} // namespace QVPersistenceBlobCoder
