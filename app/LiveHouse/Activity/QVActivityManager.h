#pragma once

// The room activities of every room, kept as a property list under
// Documents/Activity/Activity.plist ({"Activity_key": [item, ...]}).
// Main thread; file access is synchronous.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Array;
class MutableDictionary;
} // namespace base
class QVActivityObject;

class QVActivityManager {
public:
    QVActivityManager() = delete;

    static constexpr const char* kActivityListKey = "Activity_key";

    // Documents/Activity, created when missing; none when it cannot be.
    static std::optional<std::filesystem::path> getActivityFolder();
    // The file, created as an empty dictionary on first ask; none without a folder.
    static std::optional<std::filesystem::path> getPlistPath();
    // The file's dictionary; null when missing or not a dictionary (a damaged
    // file reads as missing).
    static std::shared_ptr<base::MutableDictionary> getPlistDictionary();
    // Replaces the stored list; a null or empty list keeps the old one.
    static void writeFile(const std::shared_ptr<const base::Array>& list);
    // The stored activities in stored order; items that map to no model are skipped.
    static std::vector<std::shared_ptr<QVActivityObject>> getActivityList();
    // The first stored activity running now (both ends inclusive) with an
    // image and a page that applies to the room type; none for a live house (3).
    static std::shared_ptr<QVActivityObject> getActivityObjectToday(std::uint64_t roomType);
    // A live house's activity page: a platform page over http(s) goes through
    // the sign-in redirect, its parts percent-encoded and "id" only for a
    // signed-in user (`token`); any other http(s) page loads as it is, never
    // with the token; anything else gives none. The send address is not used:
    // the redirect is the platform's own.
    static std::optional<std::string> getLHUrl(const std::string& sendUrl, const std::string& returnUrl,
                                               const std::optional<std::string>& token);
};
