#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

// One open SQLite connection and its cache of prepared statements. Used by
// one thread at a time: the queue that owns it, or a result set made there.
class Connection {
public:
    static base::Result<std::shared_ptr<Connection>> open(const std::filesystem::path& path, const std::string& vfs,
                                                          int busyTimeoutMs);
    Connection(sqlite3* handle, std::filesystem::path path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return handle_; }
    const std::filesystem::path& path() const { return path_; }

    // A prepared statement for `sql`, from the cache when one is idle.
    base::Result<sqlite3_stmt*> acquire(std::string_view sql);
    // Resets the statement and keeps it for the next use of the same text.
    void release(sqlite3_stmt* statement);

    // Logs the connection's current error for `sql` and returns it as a value.
    base::Error fail(int code, std::string_view sql) const;
    base::Error fail(std::int64_t code, std::string_view message, std::string_view sql) const;

private:
    // Fails (SQLITE_CORRUPT) when some page of the file is damaged or missing.
    base::Result<void> checkWhole();

    sqlite3* handle_;
    std::filesystem::path path_;
    // Keyed by the statement text, found without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> idle_;
    std::size_t idleCount_ = 0;
    // The statement released last, kept aside: a loop running one statement
    // over and over finds it again without hashing its text.
    sqlite3_stmt* recent_ = nullptr;
    std::string_view recentText_;
};

} // namespace db::detail
