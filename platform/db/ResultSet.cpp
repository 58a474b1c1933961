#include "platform/db/ResultSet.h"

#include <sqlite3.h>

#include "platform/base/Ascii.h"
#include "platform/base/Data.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/db/Connection.h"

namespace db {
ResultSet::ResultSet(std::shared_ptr<detail::Connection> connection, sqlite3_stmt* statement, std::string sql)
    : connection_(std::move(connection)), statement_(statement), sql_(std::move(sql)) {}

ResultSet::~ResultSet() { close(); }

ResultSet::ResultSet(ResultSet&& other) noexcept
    : connection_(std::move(other.connection_)),
      statement_(std::exchange(other.statement_, nullptr)),
      sql_(std::move(other.sql_)),
      error_(std::move(other.error_)) {}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept {
    if (this != &other) {
        close();
        connection_ = std::move(other.connection_);
        statement_ = std::exchange(other.statement_, nullptr);
        sql_ = std::move(other.sql_);
        error_ = std::move(other.error_);
    }
    return *this;
}

void ResultSet::close() {
    if (statement_ && connection_) connection_->release(statement_);
    statement_ = nullptr;
}

bool ResultSet::next() {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) error_ = connection_->fail(rc, sql_);
    close();
    return false;
}

int ResultSet::columnCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

std::string_view ResultSet::columnName(int column) const {
    const char* name = statement_ ? sqlite3_column_name(statement_, column) : nullptr;
    return name ? std::string_view(name) : std::string_view();
}

int ResultSet::columnIndex(std::string_view name) const {
    const int count = columnCount();
    for (int column = 0; column < count; ++column)
        if (base::equalsIgnoringAsciiCase(columnName(column), name)) return column;
    return -1;
}

Value::Type ResultSet::columnType(int column) const {
    if (!statement_ || column < 0 || column >= columnCount()) return Value::Type::Null;
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER: return Value::Type::Integer;
    case SQLITE_FLOAT: return Value::Type::Real;
    case SQLITE_TEXT: return Value::Type::Text;
    case SQLITE_BLOB: return Value::Type::Blob;
    default: return Value::Type::Null;
    }
}

std::int32_t ResultSet::intForColumn(int column) const {
    return statement_ ? sqlite3_column_int(statement_, column) : 0;
}

std::int64_t ResultSet::int64ForColumn(int column) const {
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

double ResultSet::doubleForColumn(int column) const {
    return statement_ ? sqlite3_column_double(statement_, column) : 0;
}

std::string_view ResultSet::textForColumn(int column) const {
    if (!statement_) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::span<const std::uint8_t> ResultSet::blobForColumn(int column) const {
    if (!statement_) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    if (!bytes) return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::optional<std::string> ResultSet::stringForColumn(std::string_view name) const {
    const int column = columnIndex(name);
    if (column < 0 || isNull(column)) return std::nullopt;
    return std::string(textForColumn(column));
}

Value ResultSet::valueForColumn(int column) const {
    switch (columnType(column)) {
    case Value::Type::Null: return {};
    case Value::Type::Integer: return Value(int64ForColumn(column));
    case Value::Type::Real: return Value(doubleForColumn(column));
    case Value::Type::Text: return Value(std::string(textForColumn(column)));
    case Value::Type::Blob: return Value::blob(blobForColumn(column));
    }
    return {};
}

base::ObjectPtr ResultSet::objectForColumn(int column) const {
    switch (columnType(column)) {
    case Value::Type::Text: return base::String::make(textForColumn(column));
    case Value::Type::Blob: return base::Data::make(blobForColumn(column));
    default: return valueForColumn(column).toObject();
    }
}

std::shared_ptr<base::Dictionary> ResultSet::rowDictionary() const {
    const int count = columnCount();
    auto row = base::MutableDictionary::withCapacity(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) row->setObjectForKey(objectForColumn(column), columnName(column));
    return row;
}

} // namespace db
