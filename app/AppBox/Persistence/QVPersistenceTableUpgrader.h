#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceSequence.h"
#include "platform/base/Result.h"

namespace base {
class Class;
}
namespace db {
class Database;
}
class QVPersistenceContext;
class QVPersistenceObjectProperty;

// Makes a class's table match its mapping when the class is registered:
// registers and creates a new table, adds the columns that are missing,
// runs the class's version hooks when its version rose, and creates the
// declared indices. One per registration.
class QVPersistenceTableUpgrader {
public:
    QVPersistenceTableUpgrader(std::shared_ptr<QVPersistenceContext> context,
                               std::shared_ptr<const QVPersistenceObjectProperty> property);

    // createTable, doUpgrade, createIndices; stops at the first failure.
    base::Result<void> upgrade();

    base::Result<void> createTable();
    base::Result<void> doUpgrade();
    base::Result<void> createIndices();

    std::string createTableSql() const;
    base::Result<std::vector<std::string>> upgradeSqls();
    std::vector<std::string> indexSqls() const;
    // Column name -> declared type.
    static base::Result<std::map<std::string, std::string>> tableInfo(db::Database& db, const std::string& tableName);

    base::Result<bool> needUpgrade();
    void notifyPreparedUpgrade();
    void notifyUpgradeCompleted();

    bool isTableExisted() const { return isTableExisted_; }
    std::int64_t oldVersionCode() const { return oldVersionCode_; }
    std::int64_t currentVersionCode() const { return currentVersionCode_; }

private:
    std::shared_ptr<QVPersistenceContext> context_;
    std::shared_ptr<const QVPersistenceObjectProperty> property_;
    QVPersistenceSequence sequence_;
    const base::Class* mateInfoClass_;
    const base::Class* tableVersionClass_;
    bool isTableExisted_ = false;
    std::int64_t oldVersionCode_ = 0;
    std::int64_t currentVersionCode_ = 0;
};
