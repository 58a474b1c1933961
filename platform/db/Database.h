#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/db/ResultSet.h"
#include "platform/db/Value.h"

namespace db {

namespace detail {
class Connection;
}

// The open database as a queue call sees it. Only valid inside the call
// that received it. Values always travel as bound arguments: each "?" of a
// statement takes the next argument, and their counts must match.
class Database {
public:
    explicit Database(std::shared_ptr<detail::Connection> connection);

    // Runs one statement that returns no rows (rows it does return are
    // skipped); gives the number of rows it inserted, changed or deleted.
    base::Result<int> executeUpdate(std::string_view sql, std::span<const Value> arguments = {});
    base::Result<int> executeUpdate(std::string_view sql, std::initializer_list<Value> arguments);

    base::Result<ResultSet> executeQuery(std::string_view sql, std::span<const Value> arguments = {});
    base::Result<ResultSet> executeQuery(std::string_view sql, std::initializer_list<Value> arguments);

    std::int64_t lastInsertRowId() const;
    bool isInTransaction() const;
    const std::filesystem::path& path() const;

private:
    std::shared_ptr<detail::Connection> connection_;
};

} // namespace db
