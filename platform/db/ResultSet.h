#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/db/Value.h"

struct sqlite3_stmt;

namespace base {
class Dictionary;
}

namespace db {

namespace detail {
class Connection;
}

// The rows of one query, read one at a time. Use it inside the queue call
// that made it; closing it (or letting it go) gives its statement back.
class ResultSet {
public:
    ResultSet(std::shared_ptr<detail::Connection> connection, sqlite3_stmt* statement, std::string sql);
    ~ResultSet();
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&& other) noexcept;
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Moves to the next row; false at the end or on a failure (logged, and
    // kept in error()).
    bool next();
    const std::optional<base::Error>& error() const { return error_; }
    void close();

    int columnCount() const;
    std::string_view columnName(int column) const;
    // The column of that name (ASCII letter case ignored, as SQLite does), or -1.
    int columnIndex(std::string_view name) const;

    Value::Type columnType(int column) const;
    bool isNull(int column) const { return columnType(column) == Value::Type::Null; }
    std::int32_t intForColumn(int column) const;
    std::int64_t int64ForColumn(int column) const;
    double doubleForColumn(int column) const;
    // Valid until the next call of next().
    std::string_view textForColumn(int column) const;
    std::span<const std::uint8_t> blobForColumn(int column) const;
    std::optional<std::string> stringForColumn(std::string_view name) const;

    Value valueForColumn(int column) const;
    // Number (64-bit integer or double), String, Data, or the null marker.
    base::ObjectPtr objectForColumn(int column) const;
    // The row as column name -> object, with the null marker for NULL.
    std::shared_ptr<base::Dictionary> rowDictionary() const;

private:
    std::shared_ptr<detail::Connection> connection_;
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
    std::optional<base::Error> error_;
};

} // namespace db
