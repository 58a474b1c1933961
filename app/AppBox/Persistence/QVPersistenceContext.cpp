#include "app/AppBox/Persistence/QVPersistenceContext.h"

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVPersistenceError.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/AppBox/Persistence/QVPersistenceSequence.h"
#include "app/AppBox/Persistence/QVPersistenceTableUpgrader.h"
#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

QV_REGISTER_CLASS(QVPersistenceContext)

std::shared_ptr<QVPersistenceContext> QVPersistenceContext::initWithDbFilePath(
    const std::filesystem::path& path, const db::DatabaseQueue::Options& options) {
    auto opened = db::DatabaseQueue::open(path, options);
    if (!opened) spdlog::error("store: cannot open {}: {}", path.string(), opened.error().description());
    auto context = std::make_shared<QVPersistenceContext>(path, opened ? *opened : nullptr);
    if (context->isOpen()) (void)QVPersistenceSequence(context).createSequenceTable();
    return context;
}

QVPersistenceContext::QVPersistenceContext(std::filesystem::path path, std::shared_ptr<db::DatabaseQueue> queue)
    : path_(std::move(path)), dbQueue_(std::move(queue)) {}

base::Result<void> QVPersistenceContext::registerClass(const base::Class& cls) {
    // From inside the queue's own work, waiting for a registration that
    // needs the queue would never end; refuse before taking the lock.
    if (dbQueue_ && dbQueue_->isCurrent()) {
        spdlog::error("store: {} registered from inside its database's queue; refused", cls.name());
        return base::Error(std::string(db::kErrorDomain), static_cast<std::int64_t>(db::ErrorCode::ReEntry),
                           "registration from inside the database's queue");
    }
    std::lock_guard lock(mutex_);
    if (property4TableClass(cls)) return {};
    if (!isOpen()) return notOpen();
    auto mapping = QVPersistenceObjectProperty::mappingForClass(cls);
    if (mapping->propColumnPairs().empty())
        return QVPersistenceError(QVPersistenceErrorCode::NotStorable, cls.name() + " has no stored property");
    tableObjectProps_.push_back(mapping);
    byClass_[&cls] = mapping;
    auto self = std::static_pointer_cast<QVPersistenceContext>(this->self());
    auto upgraded = QVPersistenceTableUpgrader(self, mapping).upgrade();
    if (!upgraded) {
        tableObjectProps_.pop_back();
        byClass_.erase(&cls);
    }
    return upgraded;
}

std::shared_ptr<const QVPersistenceObjectProperty> QVPersistenceContext::property4TableClass(
    const base::Class& cls) const {
    std::lock_guard lock(mutex_);
    auto found = byClass_.find(&cls);
    return found == byClass_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<const QVPersistenceObjectProperty>> QVPersistenceContext::tableObjectProps() const {
    std::lock_guard lock(mutex_);
    return tableObjectProps_;
}

base::Result<int> QVPersistenceContext::executeUpdateSql(const std::string& sql,
                                                         const std::vector<db::Value>& arguments) {
    if (!isOpen()) return notOpen();
    base::Result<int> outcome = 0;
    auto ran = dbQueue_->inDatabase([&](db::Database& db) { outcome = db.executeUpdate(sql, arguments); });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<void> QVPersistenceContext::executeUpdateSqls(const std::vector<std::string>& sqls) {
    if (sqls.empty()) return {};
    if (!isOpen()) return notOpen();
    base::Result<void> outcome;
    auto ran = dbQueue_->inDatabase([&](db::Database& db) {
        for (const auto& sql : sqls)
            if (auto done = db.executeUpdate(sql); !done && outcome) outcome = done.error();
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<void> QVPersistenceContext::executeInDatabase(const std::function<void(db::Database&)>& work) {
    if (!isOpen()) return notOpen();
    return dbQueue_->inDatabase(work);
}

base::Result<void> QVPersistenceContext::executeInTransaction(const db::DatabaseQueue::TransactionWork& work) {
    if (!isOpen()) return notOpen();
    return dbQueue_->inExclusiveTransaction(work);
}

base::Result<void> QVPersistenceContext::executeInDeferredTransaction(const db::DatabaseQueue::TransactionWork& work) {
    if (!isOpen()) return notOpen();
    return dbQueue_->inDeferredTransaction(work);
}

std::string QVPersistenceContext::description() const { return "DBPath:" + path_.string(); }

base::Error QVPersistenceContext::notOpen() const {
    return QVPersistenceError(QVPersistenceErrorCode::NotOpen, "database " + path_.string() + " is not open");
}
