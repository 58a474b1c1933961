#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/KeyedArchiveError.h"
#include "platform/base/Object.h"
#include "platform/base/Result.h"

namespace base {

class Data;

// Writes an object graph into our own keyed archive format: values (null,
// numbers of every kind, decimal numbers, strings, data, dates, URLs, boxed
// structs, arrays, dictionaries and sets, mutable forms kept) and instances
// of registered classes that implement base::Coding, by class name. An
// object reached twice is written once and read back shared; a graph that
// leads back to an object being written is refused.
class KeyedArchiver {
public:
    // Called once for each object before it is written; what it returns is
    // written in its place (null writes a null). Every later reference to the
    // same object gets the same replacement.
    using Substitution = std::function<ObjectPtr(const ObjectPtr& object)>;

    static Result<std::string> archivedBytes(const ObjectPtr& root);
    static Result<std::string> archivedBytes(const ObjectPtr& root, Substitution willEncode);
    static Result<std::shared_ptr<Data>> archivedDataWithRootObject(const ObjectPtr& root);
    // Replaces the file atomically (AtomicFile.h), or leaves it as it was.
    static Result<void> archiveRootObjectToFile(const ObjectPtr& root, const std::filesystem::path& path);

    // For Coding::encodeWithCoder: values of the object being written. A key
    // written twice keeps the later value. A null object is stored as such
    // (containsValueForKey is true for it when read).
    void encodeObject(const ObjectPtr& object, std::string_view key);
    void encodeBool(bool value, std::string_view key);
    void encodeInt32(std::int32_t value, std::string_view key);
    void encodeInt64(std::int64_t value, std::string_view key);
    void encodeInteger(std::int64_t value, std::string_view key) { encodeInt64(value, key); }
    void encodeFloat(float value, std::string_view key);
    void encodeDouble(double value, std::string_view key);
    void encodeBytes(std::span<const std::uint8_t> bytes, std::string_view key);

    // Gives up on the archive: the first error is what the caller gets.
    void failWithError(Error error);
    bool hasFailed() const;

    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

private:
    KeyedArchiver();
    class Writer;
    std::unique_ptr<Writer> writer_;
};

} // namespace base
