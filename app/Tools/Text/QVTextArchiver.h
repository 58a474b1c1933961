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
// Archives inside archives (a highlight's attributes, a layout's text) are
// read at most kMaxNesting deep; deeper ones give null.
class QVTextUnarchiver {
public:
    static constexpr int kMaxNesting = 8;

    // Any of allowedClasses().
    static base::ObjectPtr unarchiveObjectWithData(const std::shared_ptr<base::Data>& data);
    // Only the classes named.
    static base::ObjectPtr unarchiveObjectWithData(const std::shared_ptr<base::Data>& data,
                                                   const std::vector<std::string>& allowed);
    static base::ObjectPtr unarchiveObjectWithFile(const std::filesystem::path& path);
    // The object to use instead of a decoded one.
    static base::ObjectPtr didDecodeObject(const base::ObjectPtr& object);
    // Every class the kit archives: text values, containers, layouts, the
    // label and the text view.
    static std::vector<std::string> allowedClasses();
    // Only what rich text itself holds. Reading text through this list never
    // lays anything out (no layouts, containers or views), so text from
    // outside (the pasteboard) is read with it.
    static const std::vector<std::string>& textClasses();
    // Further classes (registered by the kit's other parts).
    static void addAllowedClass(std::string name);
};
