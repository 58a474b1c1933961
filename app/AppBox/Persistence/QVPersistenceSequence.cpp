#include "app/AppBox/Persistence/QVPersistenceSequence.h"

#include <algorithm>

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"

namespace {

base::Result<std::optional<std::int64_t>> firstInteger(db::Database& db, std::string_view sql,
                                                       std::initializer_list<db::Value> arguments) {
    auto rows = db.executeQuery(sql, arguments);
    if (!rows) return rows.error();
    if (!rows->next()) {
        if (rows->error()) return *rows->error();
        return std::optional<std::int64_t>();
    }
    return std::optional<std::int64_t>(rows->int64ForColumn(0));
}

// The largest key in the table; 0 when it is empty or not there yet.
base::Result<std::int64_t> largestKey(db::Database& db, const std::string& tableName) {
    auto exists = firstInteger(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", {tableName});
    if (!exists) return exists.error();
    if (exists->value_or(0) == 0) return std::int64_t{0};
    auto largest = firstInteger(db, "SELECT ifnull(max(pk), 0) FROM " + db::identifier(tableName), {});
    if (!largest) return largest.error();
    return largest->value_or(0);
}

} // namespace

QVPersistenceSequence::QVPersistenceSequence(std::shared_ptr<QVPersistenceContext> context)
    : context_(std::move(context)) {}

base::Result<void> QVPersistenceSequence::createSequenceTable() {
    base::Result<void> outcome;
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        if (auto made = db.executeUpdate(
                "CREATE TABLE IF NOT EXISTS SQLITESEQUENCE (name TEXT PRIMARY KEY, seq INTEGER,version INTEGER)");
            !made) {
            outcome = made.error();
            return;
        }
        auto columns = db.executeQuery("pragma table_info(SQLITESEQUENCE)");
        if (!columns) {
            outcome = columns.error();
            return;
        }
        const int nameColumn = columns->columnIndex("name");
        bool hasVersion = false;
        while (columns->next())
            if (columns->textForColumn(nameColumn) == "version") hasVersion = true;
        if (hasVersion) return;
        if (auto added = db.executeUpdate("alter table SQLITESEQUENCE add column version INTEGER default 0"); !added)
            outcome = added.error();
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<void> QVPersistenceSequence::addTableWithName(const std::string& tableName,
                                                           std::int64_t defaultVersionCode) {
    base::Result<void> outcome;
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        // A table that already holds rows (its bookkeeping row was lost, or
        // never written) goes on after its largest key: starting again at 1
        // would hand out keys that are taken.
        auto seed = largestKey(db, tableName);
        if (!seed) {
            outcome = seed.error();
            return;
        }
        auto added = db.executeUpdate("INSERT OR IGNORE INTO SQLITESEQUENCE (name,seq,version) VALUES (?,?,?)",
                                      {tableName, std::max<std::int64_t>(*seed, 1), defaultVersionCode});
        if (!added) outcome = added.error();
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<bool> QVPersistenceSequence::isTableExisted(const std::string& tableName) {
    base::Result<bool> outcome = false;
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        auto seq = firstInteger(db, "SELECT SEQ FROM SQLITESEQUENCE WHERE NAME=?", {tableName});
        if (!seq)
            outcome = seq.error();
        else
            outcome = seq->has_value();
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<std::int64_t> QVPersistenceSequence::versionCode4Table(const std::string& tableName) {
    base::Result<std::int64_t> outcome = std::int64_t{0};
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        auto version = firstInteger(db, "SELECT VERSION FROM SQLITESEQUENCE WHERE NAME=?", {tableName});
        if (!version)
            outcome = version.error();
        else
            outcome = version->value_or(0);
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<void> QVPersistenceSequence::updateVersionCode4Table(const std::string& tableName,
                                                                  std::int64_t versionCode) {
    auto updated =
        context_->executeUpdateSql("UPDATE SQLITESEQUENCE set version=? WHERE name=?", {versionCode, tableName});
    if (!updated) return updated.error();
    return {};
}

base::Result<std::int64_t> QVPersistenceSequence::makeNewSeq4Table(const std::string& tableName, db::Database& db) {
    return makeNewSeqs4Table(tableName, 1, db);
}

base::Result<std::int64_t> QVPersistenceSequence::makeNewSeqs4Table(const std::string& tableName, std::int64_t count,
                                                                    db::Database& db) {
    auto seq = firstInteger(db, "SELECT seq FROM SQLITESEQUENCE WHERE NAME=?", {tableName});
    if (!seq) return seq.error();
    const std::int64_t first = seq->value_or(0) + 1;
    const std::int64_t last = first + count - 1;
    if (auto recorded = db.executeUpdate("UPDATE SQLITESEQUENCE set seq=? WHERE name=?", {last, tableName}); !recorded)
        return recorded.error();
    return first;
}
