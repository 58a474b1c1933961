#include "platform/db/Connection.h"

#include <algorithm>
#include <utility>

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include "platform/db/DatabaseError.h"

namespace db::detail {
namespace {

// Criteria texts repeat (their values are bound), so a small cache serves
// nearly every statement; beyond it, statements are simply finalized.
constexpr std::size_t kMaxIdleStatements = 64;

} // namespace

base::Result<std::shared_ptr<Connection>> Connection::open(const std::filesystem::path& path, const std::string& vfs,
                                                           int busyTimeoutMs) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, vfs.empty() ? nullptr : vfs.c_str());
    auto connection = std::make_shared<Connection>(handle, path);
    if (rc != SQLITE_OK) {
        return connection->fail(rc, "open");
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    // Opening is lazy: read the schema now, so a file that is not a database
    // is refused here (and left untouched) rather than at the first write.
    const int check = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) return connection->fail(check, "SELECT count(*) FROM sqlite_master");
    if (auto whole = connection->checkWhole(); !whole) return whole.error();
    return connection;
}

base::Result<void> Connection::checkWhole() {
    // Reading the schema sees only the first page. A file cut short (a crash
    // while it was copied, a full disk) or overwritten in the middle is found
    // by walking every page, and is refused before anything writes to it:
    // a write into a damaged tree spreads the damage.
    static constexpr std::string_view kCheck = "PRAGMA quick_check(1)";
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle_, kCheck.data(), static_cast<int>(kCheck.size()), &statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc, kCheck);
    rc = sqlite3_step(statement);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        verdict = text ? text : "";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return fail(rc, kCheck);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return fail(SQLITE_CORRUPT, "database disk image is malformed: " + verdict, kCheck);
    }
    return {};
}

Connection::Connection(sqlite3* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

Connection::~Connection() {
    if (recent_) sqlite3_finalize(recent_);
    for (auto& [sql, statements] : idle_)
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    if (handle_ && sqlite3_close(handle_) != SQLITE_OK) {
        spdlog::warn("database {}: closing left statements open: {}", path_.filename().string(),
                     sqlite3_errmsg(handle_));
        sqlite3_close_v2(handle_);
    }
}

base::Result<sqlite3_stmt*> Connection::acquire(std::string_view sql) {
    if (recent_ && recentText_ == sql) return std::exchange(recent_, nullptr);
    if (auto found = idle_.find(sql); found != idle_.end() && !found->second.empty()) {
        sqlite3_stmt* statement = found->second.back();
        found->second.pop_back();
        --idleCount_;
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, &tail);
    if (rc != SQLITE_OK) return fail(rc, sql);
    if (!statement) return fail(SQLITE_MISUSE, "empty statement", sql);
    if (tail && tail < sql.data() + sql.size()) {
        const std::string_view rest(tail, sql.data() + sql.size() - tail);
        if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            // One statement per call: a second one would run unbound and unseen.
            sqlite3_finalize(statement);
            return fail(SQLITE_MISUSE, "more than one statement", sql);
        }
    }
    return statement;
}

void Connection::release(sqlite3_stmt* statement) {
    if (!statement) return;
    // Every use binds all placeholders anew, so old bindings need no clearing.
    sqlite3_reset(statement);
    if (!recent_) {
        recent_ = statement;
        recentText_ = sqlite3_sql(statement);
        return;
    }
    std::swap(statement, recent_);
    recentText_ = sqlite3_sql(recent_);
    if (idleCount_ >= kMaxIdleStatements) {
        sqlite3_finalize(statement);
        return;
    }
    const std::string_view text = sqlite3_sql(statement);
    auto found = idle_.find(text);
    if (found == idle_.end()) found = idle_.emplace(std::string(text), std::vector<sqlite3_stmt*>()).first;
    found->second.push_back(statement);
    ++idleCount_;
}

base::Error Connection::fail(int code, std::string_view sql) const {
    const int extended = handle_ ? sqlite3_extended_errcode(handle_) : code;
    const char* message = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code);
    return fail(extended != SQLITE_OK ? extended : code, message, sql);
}

base::Error Connection::fail(std::int64_t code, std::string_view message, std::string_view sql) const {
    spdlog::warn("database {}: {} (code {}) in: {}", path_.filename().string(), message, code, sql);
    return base::Error(std::string(kErrorDomain), code, message);
}

} // namespace db::detail
