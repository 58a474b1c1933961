#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/base/TimePoint.h"

namespace base {

class Array;
class Data;
class Date;
class Dictionary;
class String;

// Small settings kept as an XML property list. Reads and writes work on
// memory; a change schedules a write of the whole file shortly after
// (several changes coalesce into one), synchronize() writes at once, and every
// write replaces the file atomically. Values are stored as immutable deep
// copies. A file that cannot be read as a dictionary is set aside and the
// defaults start empty. Thread-safe.
class UserDefaults {
public:
    // How long after the first unsaved change the file is written.
    static constexpr Duration kFlushDelay = std::chrono::seconds(1);

    // The app's defaults, Library/Preferences/com.korvu.quenvar.plist below
    // the data root (following the data root when it moves).
    static UserDefaults& standard();
    static constexpr std::string_view kStandardFileName = "com.korvu.quenvar.plist";

    // Defaults kept in `file`.
    explicit UserDefaults(std::filesystem::path file);
    // Writes what is still unsaved.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The stored value, else the registered default, else null.
    ObjectPtr objectForKey(std::string_view key) const;
    // Strings, and numbers as their text.
    std::shared_ptr<String> stringForKey(std::string_view key) const;
    // Numbers, and strings read as numbers; 0 / false otherwise.
    std::int64_t integerForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    // Null unless the value is of that kind.
    std::shared_ptr<Data> dataForKey(std::string_view key) const;
    std::shared_ptr<Array> arrayForKey(std::string_view key) const;
    std::shared_ptr<Dictionary> dictionaryForKey(std::string_view key) const;
    std::shared_ptr<Date> dateForKey(std::string_view key) const;

    // Stores a deep immutable copy; a null object removes the key. Objects a
    // property list cannot hold are refused (false, logged).
    bool setObject(const ObjectPtr& object, std::string_view key);
    void setString(std::string_view value, std::string_view key);
    void setInteger(std::int64_t value, std::string_view key);
    void setBool(bool value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setFloat(float value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // Fallbacks for keys with no stored value; kept in memory only. Later
    // registrations replace earlier ones key by key.
    void registerDefaults(const Dictionary& defaults);
    // Registered defaults overlaid with the stored values.
    std::shared_ptr<Dictionary> dictionaryRepresentation() const;

    // Writes unsaved changes now; true when everything is on disk.
    bool synchronize();
    bool hasUnsavedChanges() const;
    // Waits (in real time, at most `timeout`) until a scheduled write has put
    // every change on disk; never writes by itself. For tests that advance a
    // virtual clock past kFlushDelay.
    bool waitUntilSaved(std::chrono::milliseconds timeout) const;

    struct State;

private:
    UserDefaults();  // follows the data root
    std::shared_ptr<State> state_;
};

} // namespace base
