#include "platform/db/Database.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

namespace db {
namespace {

// Binds `arguments` to the statement's placeholders in order. Updates run
// before their arguments go away, so they bind without copying; queries
// copy, because their rows are read later.
int bindArguments(sqlite3_stmt* statement, std::span<const Value> arguments, bool copy) {
    auto lifetime = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    int index = 1;
    for (const Value& argument : arguments) {
        int rc = SQLITE_OK;
        switch (argument.type()) {
        case Value::Type::Null: rc = sqlite3_bind_null(statement, index); break;
        case Value::Type::Integer: rc = sqlite3_bind_int64(statement, index, argument.integer()); break;
        case Value::Type::Real: rc = sqlite3_bind_double(statement, index, argument.real()); break;
        case Value::Type::Text: {
            const std::string_view text = argument.text();
            rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), lifetime, SQLITE_UTF8);
            break;
        }
        case Value::Type::Blob: {
            const auto bytes = argument.bytes();
            // An empty blob is still a blob, not NULL: give SQLite a non-null pointer.
            static const std::uint8_t empty = 0;
            rc = sqlite3_bind_blob64(statement, index, bytes.empty() ? &empty : bytes.data(), bytes.size(),
                                     lifetime);
            break;
        }
        }
        if (rc != SQLITE_OK) return rc;
        ++index;
    }
    return SQLITE_OK;
}

} // namespace

Database::Database(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection)) {}

base::Result<int> Database::executeUpdate(std::string_view sql, std::span<const Value> arguments) {
    auto prepared = connection_->acquire(sql);
    if (!prepared) return prepared.error();
    sqlite3_stmt* statement = *prepared;
    struct Release {
        detail::Connection& connection;
        sqlite3_stmt* statement;
        ~Release() { connection.release(statement); }
    } release{*connection_, statement};

    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(arguments.size()))
        return connection_->fail(static_cast<std::int64_t>(ErrorCode::ArgumentCount),
                                 "argument count does not match the placeholders", sql);
    if (int rc = bindArguments(statement, arguments, false); rc != SQLITE_OK) return connection_->fail(rc, sql);

    sqlite3* handle = connection_->handle();
    const std::int64_t before = sqlite3_total_changes64(handle);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) return connection_->fail(rc, sql);
    return static_cast<int>(sqlite3_total_changes64(handle) - before);
}

base::Result<int> Database::executeUpdate(std::string_view sql, std::initializer_list<Value> arguments) {
    return executeUpdate(sql, std::span<const Value>(arguments.begin(), arguments.size()));
}

base::Result<ResultSet> Database::executeQuery(std::string_view sql, std::span<const Value> arguments) {
    auto prepared = connection_->acquire(sql);
    if (!prepared) return prepared.error();
    sqlite3_stmt* statement = *prepared;
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(arguments.size())) {
        connection_->release(statement);
        return connection_->fail(static_cast<std::int64_t>(ErrorCode::ArgumentCount),
                                 "argument count does not match the placeholders", sql);
    }
    if (int rc = bindArguments(statement, arguments, true); rc != SQLITE_OK) {
        auto error = connection_->fail(rc, sql);
        connection_->release(statement);
        return error;
    }
    return ResultSet(connection_, statement, std::string(sql));
}

base::Result<ResultSet> Database::executeQuery(std::string_view sql, std::initializer_list<Value> arguments) {
    return executeQuery(sql, std::span<const Value>(arguments.begin(), arguments.size()));
}

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(connection_->handle()); }

bool Database::isInTransaction() const { return sqlite3_get_autocommit(connection_->handle()) == 0; }

const std::filesystem::path& Database::path() const { return connection_->path(); }

} // namespace db
