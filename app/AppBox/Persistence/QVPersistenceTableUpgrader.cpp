#include "app/AppBox/Persistence/QVPersistenceTableUpgrader.h"

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/AppBox/Persistence/QVPersistenceUtil.h"
#include "platform/base/Class.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"

QVPersistenceTableUpgrader::QVPersistenceTableUpgrader(std::shared_ptr<QVPersistenceContext> context,
                                                       std::shared_ptr<const QVPersistenceObjectProperty> property)
    : context_(std::move(context)),
      property_(std::move(property)),
      sequence_(context_),
      mateInfoClass_(property_->mateInfoClass()),
      tableVersionClass_(&persistenceVersionClass(*property_->persistenceClass())) {}

base::Result<void> QVPersistenceTableUpgrader::upgrade() {
    if (auto created = createTable(); !created) return created;
    if (auto upgraded = doUpgrade(); !upgraded) return upgraded;
    return createIndices();
}

base::Result<void> QVPersistenceTableUpgrader::createTable() {
    const std::string& table = property_->tableName();
    auto existed = sequence_.isTableExisted(table);
    if (!existed) return existed.error();
    isTableExisted_ = *existed;
    // The bookkeeping row decides whether the table is new, whatever the
    // database's own catalogue says.
    if (!isTableExisted_)
        if (auto added = sequence_.addTableWithName(table, versionCodeOf(*tableVersionClass_)); !added) return added;
    auto created = context_->executeUpdateSql(createTableSql());
    if (!created) return created.error();
    return {};
}

std::string QVPersistenceTableUpgrader::createTableSql() const {
    std::string sql =
        "CREATE TABLE IF NOT EXISTS " + db::identifier(property_->tableName()) + " (pk INTEGER PRIMARY KEY";
    for (const auto& pair : property_->propColumnPairs()) {
        if (pair->propName() == "pk") continue;
        sql += "," + db::identifier(pair->columnName()) + " " + pair->columnType();
    }
    return sql + ")";
}

base::Result<bool> QVPersistenceTableUpgrader::needUpgrade() {
    if (!isTableExisted_) return false;
    auto stored = sequence_.versionCode4Table(property_->tableName());
    if (!stored) return stored.error();
    oldVersionCode_ = *stored;
    currentVersionCode_ = versionCodeOf(*tableVersionClass_);
    return currentVersionCode_ >= oldVersionCode_;
}

base::Result<void> QVPersistenceTableUpgrader::doUpgrade() {
    auto need = needUpgrade();
    if (!need) return need.error();
    // A table stored by a newer version of the class is left alone. A table
    // that had no bookkeeping row yet still gets its missing columns, or
    // every save into it would fail until the next registration.
    if (isTableExisted_ && !*need) return {};
    const bool versionRose = isTableExisted_ && oldVersionCode_ < currentVersionCode_;
    if (versionRose) notifyPreparedUpgrade();
    auto sqls = upgradeSqls();
    if (!sqls) return sqls.error();
    if (auto altered = context_->executeUpdateSqls(*sqls); !altered) return altered;
    if (versionRose) {
        if (auto recorded = sequence_.updateVersionCode4Table(property_->tableName(), currentVersionCode_); !recorded)
            return recorded;
        notifyUpgradeCompleted();
    }
    return {};
}

void QVPersistenceTableUpgrader::notifyPreparedUpgrade() {
    beginUpgradeFromVersion(*tableVersionClass_, oldVersionCode_, context_);
}

void QVPersistenceTableUpgrader::notifyUpgradeCompleted() {
    endUpgradeFromVersion(*tableVersionClass_, oldVersionCode_, context_);
}

base::Result<std::vector<std::string>> QVPersistenceTableUpgrader::upgradeSqls() {
    base::Result<std::vector<std::string>> outcome = std::vector<std::string>();
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        auto columns = tableInfo(db, property_->tableName());
        if (!columns) {
            outcome = columns.error();
            return;
        }
        std::vector<std::string> sqls;
        for (const auto& pair : property_->propColumnPairs()) {
            // A column already there keeps its declared type, whatever the property became.
            if (columns->contains(pair->columnName())) continue;
            sqls.push_back("alter table " + db::identifier(property_->tableName()) + " add column " +
                           db::identifier(pair->columnName()) + " " + pair->columnType());
        }
        outcome = std::move(sqls);
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<std::map<std::string, std::string>> QVPersistenceTableUpgrader::tableInfo(db::Database& db,
                                                                                      const std::string& tableName) {
    // Pragmas take no bound arguments; the name comes from the mapping, never from outside.
    auto rows = db.executeQuery("pragma table_info(" + db::identifier(tableName) + ")");
    if (!rows) return rows.error();
    const int name = rows->columnIndex("name");
    const int type = rows->columnIndex("type");
    std::map<std::string, std::string> columns;
    while (rows->next()) columns.emplace(rows->textForColumn(name), rows->textForColumn(type));
    if (rows->error()) return *rows->error();
    return columns;
}

std::vector<std::string> QVPersistenceTableUpgrader::indexSqls() const {
    std::vector<std::string> sqls;
    if (!mateInfoClass_) return sqls;
    const std::string& table = property_->tableName();
    for (const auto& index : indicesOf(*mateInfoClass_)) {
        std::string name = table;
        std::string columns;
        for (const auto& propName : index) {
            const std::string column = QVPersistenceUtil::convert2DatabaseNameFrom(propName);
            name += "_" + column;
            if (!columns.empty()) columns += ", ";
            columns += db::identifier(column);
        }
        sqls.push_back("create index if not exists " + db::identifier(name) + " on " + db::identifier(table) + " (" +
                       columns + ")");
    }
    return sqls;
}

base::Result<void> QVPersistenceTableUpgrader::createIndices() { return context_->executeUpdateSqls(indexSqls()); }
