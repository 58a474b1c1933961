#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/db/DatabaseQueue.h"
#include "platform/db/Value.h"

namespace db {
class Database;
}
class QVPersistenceObjectProperty;

// One database file of the object store: its database queue and the
// mappings of the classes registered with it, whose tables it keeps ready.
// A file that cannot be opened gives a context whose every call fails.
class QVPersistenceContext : public base::Object {
    QV_CLASS(QVPersistenceContext, base::Object)
public:
    static std::shared_ptr<QVPersistenceContext> initWithDbFilePath(const std::filesystem::path& path,
                                                                    const db::DatabaseQueue::Options& options = {});

    QVPersistenceContext(std::filesystem::path path, std::shared_ptr<db::DatabaseQueue> queue);

    const std::filesystem::path& dbFilePath() const { return path_; }
    // Null when the file could not be opened.
    const std::shared_ptr<db::DatabaseQueue>& dbQueue() const { return dbQueue_; }
    bool isOpen() const { return dbQueue_ != nullptr; }
    // Made afresh in this run after a damaged file was set aside: its
    // services refill it from the server.
    bool isMadeAfresh() const { return madeAfresh_; }
    void setMadeAfresh(bool madeAfresh) { madeAfresh_ = madeAfresh; }

    // Maps the class and makes its table ready (created, missing columns
    // added, version hooks run, indices made). Registering a class again does
    // nothing; a registration that failed is forgotten, so the next one
    // tries again. Registration and lookup share one lock, so neither may be
    // called from inside the database queue's own work.
    base::Result<void> registerClass(const base::Class& cls);
    // The mapping of exactly this class (not of a relative), or null.
    std::shared_ptr<const QVPersistenceObjectProperty> property4TableClass(const base::Class& cls) const;
    // In registration order.
    std::vector<std::shared_ptr<const QVPersistenceObjectProperty>> tableObjectProps() const;

    // One statement, values bound to its "?" in order; the number of rows it changed.
    base::Result<int> executeUpdateSql(const std::string& sql, const std::vector<db::Value>& arguments = {});
    // In order, in one queue call; all run, and the first failure is returned.
    base::Result<void> executeUpdateSqls(const std::vector<std::string>& sqls);
    base::Result<void> executeInDatabase(const std::function<void(db::Database&)>& work);
    // Exclusive; commits when `work` succeeds, otherwise rolls back.
    base::Result<void> executeInTransaction(const db::DatabaseQueue::TransactionWork& work);
    base::Result<void> executeInDeferredTransaction(const db::DatabaseQueue::TransactionWork& work);

    std::string description() const override;

private:
    base::Error notOpen() const;
    bool madeAfresh_ = false;

    std::filesystem::path path_;
    std::shared_ptr<db::DatabaseQueue> dbQueue_;
    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<const QVPersistenceObjectProperty>> tableObjectProps_;
    std::unordered_map<const base::Class*, std::shared_ptr<const QVPersistenceObjectProperty>> byClass_;
};
