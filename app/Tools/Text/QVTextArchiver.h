#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Data;
}

// Archives rich text: objects the keyed archiver cannot write (run
// delegates, ruby annotations) go in as their archivable stand-ins.
class QVTextArchiver {
public:
    // Null for a null root or an object that cannot be archived.
    static std::shared_ptr<base::Data> archivedDataWithRootObject(const base::ObjectPtr& root);
    // Whether the archive was made and written (atomically).
    static bool archiveRootObjectToFile(const base::ObjectPtr& root, const std::filesystem::path& path);
    // The object to write instead of `object`.
    static base::ObjectPtr willEncodeObject(const base::ObjectPtr& object);
};

// Reads what QVTextArchiver wrote, accepting only the kit's classes and
// plain values; damaged or unexpected data gives null, never a crash.
class QVTextUnarchiver {
public:
    static base::ObjectPtr unarchiveObjectWithData(const std::shared_ptr<base::Data>& data);
    static base::ObjectPtr unarchiveObjectWithFile(const std::filesystem::path& path);
    // The object to use instead of a decoded one.
    static base::ObjectPtr didDecodeObject(const base::ObjectPtr& object);
    // The classes an archive of rich text may name.
    static std::vector<std::string> allowedClasses();
    // Further classes (registered by the kit's other parts, e.g. the layout).
    static void addAllowedClass(std::string name);
};
