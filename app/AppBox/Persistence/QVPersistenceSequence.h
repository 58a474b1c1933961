#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Result.h"

namespace db {
class Database;
}
class QVPersistenceContext;

// SQLITESEQUENCE, the bookkeeping table of every store file: one row per
// registered table with the last key issued for it and the table's version.
// Keys start at 2 and are never issued twice. Made for a single use.
class QVPersistenceSequence {
public:
    explicit QVPersistenceSequence(std::shared_ptr<QVPersistenceContext> context);

    // Creates the table, and adds the version column to an older one.
    base::Result<void> createSequenceTable();
    // Registers a table: seq 1 for a new or empty table, its largest key for
    // one that already has rows. A row already there is left unchanged.
    base::Result<void> addTableWithName(const std::string& tableName, std::int64_t defaultVersionCode);
    base::Result<bool> isTableExisted(const std::string& tableName);
    // 0 when the table has no row.
    base::Result<std::int64_t> versionCode4Table(const std::string& tableName);
    base::Result<void> updateVersionCode4Table(const std::string& tableName, std::int64_t versionCode);

    // On a database the caller's queue call already holds (no queue call of
    // its own): the next key for the table, recorded as issued.
    static base::Result<std::int64_t> makeNewSeq4Table(const std::string& tableName, db::Database& db);
    // The first of `count` consecutive new keys, recorded as issued at once.
    static base::Result<std::int64_t> makeNewSeqs4Table(const std::string& tableName, std::int64_t count,
                                                        db::Database& db);

private:
    std::shared_ptr<QVPersistenceContext> context_;
};
