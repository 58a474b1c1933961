#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/KeyedArchiveError.h"
#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {

class Data;

// Reads what KeyedArchiver wrote. The caller names the classes it accepts
// (runtime names, exact: a subclass must be named too); values are always
// accepted. Anything else (a class not allowed or unknown, a truncated,
// garbled or oversized archive, a value of the wrong class where a class
// asked for one) gives an error, logged with its reason, and no object:
// never a crash, however the bytes were damaged.
class KeyedUnarchiver {
public:
    using AllowedClasses = std::vector<std::string>;
    // Called for each object once it is read (its contents complete); what it
    // returns stands in its place everywhere it is referenced.
    using Substitution = std::function<ObjectPtr(const ObjectPtr& object)>;

    // The root object; a null pointer when the archive's root was null.
    static Result<ObjectPtr> unarchivedObject(std::string_view bytes, const AllowedClasses& allowed);
    static Result<ObjectPtr> unarchivedObject(std::string_view bytes, const AllowedClasses& allowed,
                                              Substitution didDecode);
    static Result<ObjectPtr> unarchivedObjectFromData(const Data& data, const AllowedClasses& allowed);
    // A missing or unreadable file gives an error of kFileErrorDomain.
    static Result<ObjectPtr> unarchivedObjectFromFile(const std::filesystem::path& path, const AllowedClasses& allowed);

    // The same, refusing a root that is not a T (WrongType).
    template <class T>
    static Result<std::shared_ptr<T>> unarchivedObjectOfClass(std::string_view bytes, const AllowedClasses& allowed) {
        return rootOfClass<T>(unarchivedObject(bytes, allowed));
    }
    template <class T>
    static Result<std::shared_ptr<T>> unarchivedObjectOfClassFromFile(const std::filesystem::path& path,
                                                                      const AllowedClasses& allowed) {
        return rootOfClass<T>(unarchivedObjectFromFile(path, allowed));
    }

    // For Coding::initWithCoder: the values stored for the object being read.
    bool containsValueForKey(std::string_view key) const;
    std::vector<std::string> allKeys() const;
    // Whatever is stored (numbers come back as Number); null when absent.
    ObjectPtr decodeObject(std::string_view key);
    // Null when absent; a value of another class fails the archive (WrongType).
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view key) {
        ObjectPtr object = decodeObject(key);
        if (!object) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed) failWithWrongType(key, object);
        return typed;
    }
    // 0 (false) when absent; a stored value that is not a number fails the
    // archive (WrongType). Numbers convert as a C cast would.
    bool decodeBool(std::string_view key);
    std::int32_t decodeInt32(std::string_view key);
    std::int64_t decodeInt64(std::string_view key);
    std::int64_t decodeInteger(std::string_view key) { return decodeInt64(key); }
    float decodeFloat(std::string_view key);
    double decodeDouble(std::string_view key);

    // Gives up on the archive: the first error is what the caller gets.
    void failWithError(Error error);
    bool hasFailed() const;

    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

private:
    KeyedUnarchiver();
    class Reader;
    friend class Reader;

    template <class T>
    static Result<std::shared_ptr<T>> rootOfClass(Result<ObjectPtr> root) {
        if (!root) return root.error();
        if (!*root) return std::shared_ptr<T>();
        if (auto typed = std::dynamic_pointer_cast<T>(*root)) return typed;
        return wrongRootType(**root);
    }
    static Error wrongRootType(const Object& root);
    void failWithWrongType(std::string_view key, const ObjectPtr& found);

    std::unique_ptr<Reader> reader_;
};

} // namespace base
