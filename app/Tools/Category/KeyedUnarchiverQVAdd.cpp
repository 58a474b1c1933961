#include "app/Tools/Category/KeyedUnarchiverQVAdd.h"

#include <cerrno>

#include "platform/base/AtomicFile.h"
#include "platform/base/Error.h"
#include "platform/base/KeyedUnarchiver.h"

namespace {

base::ObjectPtr rootOrNothing(base::Result<base::ObjectPtr> root, base::Error* exception) {
    if (root.ok()) return root.value();
    if (exception) *exception = root.error();
    return nullptr;
}

bool isMissingFile(const base::Error& error) {
    return error.domain == base::kFileErrorDomain && error.code == ENOENT;
}

} // namespace

base::ObjectPtr unarchiveObjectWithData(const base::Data& data, const std::vector<std::string>& allowedClasses,
                                        base::Error* exception) {
    return rootOrNothing(base::KeyedUnarchiver::unarchivedObjectFromData(data, allowedClasses), exception);
}

base::ObjectPtr unarchiveObjectWithFile(const std::filesystem::path& path,
                                        const std::vector<std::string>& allowedClasses, base::Error* exception) {
    auto root = base::KeyedUnarchiver::unarchivedObjectFromFile(path, allowedClasses);
    if (!root.ok() && isMissingFile(root.error())) return nullptr;
    return rootOrNothing(std::move(root), exception);
}
