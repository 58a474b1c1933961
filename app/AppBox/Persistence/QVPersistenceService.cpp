#include "app/AppBox/Persistence/QVPersistenceService.h"

#include <algorithm>
#include <utility>

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceError.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/AppBox/Persistence/QVPersistenceSequence.h"
#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/db/Database.h"
#include "platform/db/Identifier.h"

QV_REGISTER_CLASS(QVPersistenceService)

namespace {

// A row reader for one result: where each mapped column sits, found once.
class RowReader {
public:
    RowReader(const QVPersistenceObjectProperty& mapping, const db::ResultSet& rows) : mapping_(mapping) {
        columns_.reserve(mapping.propColumnPairs().size());
        for (const auto& pair : mapping.propColumnPairs()) columns_.push_back(rows.columnIndex(pair->columnName()));
        keyColumn_ = rows.columnIndex("pk");
    }

    base::ObjectPtr read(const db::ResultSet& rows) const {
        base::ObjectPtr object = mapping_.persistenceClass()->createInstance();
        if (!object) return nullptr;
        const auto& pairs = mapping_.propColumnPairs();
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (columns_[i] >= 0) pairs[i]->setFromColumn(*object, rows, columns_[i]);
        if (keyColumn_ >= 0) setPrimaryKey(*object, rows.int64ForColumn(keyColumn_));
        return object;
    }

private:
    const QVPersistenceObjectProperty& mapping_;
    std::vector<int> columns_;
    int keyColumn_ = -1;
};

base::Error cannotCreate(const base::Class& cls) {
    return QVPersistenceError(QVPersistenceErrorCode::NotStorable,
                              cls.name() + " has no default initialiser; its rows cannot be read");
}

} // namespace

QVPersistenceService::QVPersistenceService(std::shared_ptr<QVPersistenceContext> context)
    : context_(std::move(context)) {}

void QVPersistenceService::close() {}

base::Result<QVPersistenceService::Mapping> QVPersistenceService::mappingFor(const base::Class& cls) {
    if (auto mapping = context_->property4TableClass(cls)) return mapping;
    // Services register their classes when they are made; a class that was
    // not (or whose registration failed) is registered now.
    if (auto registered = context_->registerClass(cls); !registered) return registered.error();
    return context_->property4TableClass(cls);
}

base::Result<void> QVPersistenceService::saveOrUpdateObject(const base::Object& object) { return save({&object}); }

base::Result<void> QVPersistenceService::saveOrUpdateObjects(const std::vector<base::ObjectPtr>& objects) {
    std::vector<const base::Object*> list;
    list.reserve(objects.size());
    for (const auto& object : objects)
        if (object) list.push_back(object.get());
    return save(list);
}

base::Result<void> QVPersistenceService::save(const std::vector<const base::Object*>& objects) {
    if (objects.empty()) return {};
    // The mappings come first: registering a class needs the database queue,
    // which the transaction below holds.
    struct Table {
        const base::Class* cls;
        Mapping mapping;
        std::int64_t inserts = 0;
        std::int64_t nextKey = 0;
    };
    std::vector<Table> tables;
    std::vector<std::uint32_t> tableOf;
    tableOf.reserve(objects.size());
    for (const base::Object* object : objects) {
        const base::Class* cls = &object->objectClass();
        auto table = std::ranges::find(tables, cls, &Table::cls);
        if (table == tables.end()) {
            auto mapping = mappingFor(*cls);
            if (!mapping) return mapping.error();
            tables.push_back({cls, std::move(*mapping)});
            table = tables.end() - 1;
        }
        tableOf.push_back(static_cast<std::uint32_t>(table - tables.begin()));
        if (primaryKey(*object) < 1) ++table->inserts;
    }

    std::vector<const base::Object*> keyed;  // objects given a key here, to take it back on failure
    int rowsNotFound = 0;
    auto written = context_->executeInTransaction([&](db::Database& db) -> base::Result<void> {
        // Keys are handed out in one block per table; the exclusive
        // transaction keeps anyone else from issuing keys meanwhile.
        for (auto& table : tables) {
            if (!table.inserts) continue;
            auto first = QVPersistenceSequence::makeNewSeqs4Table(table.mapping->tableName(), table.inserts, db);
            if (!first) return first.error();
            table.nextKey = *first;
        }
        std::vector<db::Value> row;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const base::Object& object = *objects[i];
            Table& table = tables[tableOf[i]];
            const QVPersistenceObjectProperty& mapping = *table.mapping;
            // Read again: an object listed twice is inserted once, then updated.
            const std::int64_t key = primaryKey(object);
            const bool insert = key < 1;
            row.clear();
            // INSERT binds the key first, UPDATE last.
            if (insert) row.emplace_back(table.nextKey);
            for (const auto& pair : mapping.propColumnPairs()) {
                auto value = pair->columnValue(object);
                if (!value) return value.error();
                row.push_back(std::move(*value));
            }
            if (!insert) row.emplace_back(key);
            auto written = db.executeUpdate(insert ? mapping.insertSql() : mapping.updateSql(), row);
            if (!written) return written.error();
            if (insert) {
                setPrimaryKey(object, table.nextKey++);
                keyed.push_back(&object);
            } else if (*written == 0) {
                ++rowsNotFound;
            }
        }
        return {};
    });
    if (!written) {
        for (const base::Object* object : keyed) setPrimaryKey(*object, 0);
        return written.error();
    }
    if (rowsNotFound)
        return QVPersistenceError(QVPersistenceErrorCode::RowNotFound,
                                  std::to_string(rowsNotFound) + " object(s) to update have no row any more");
    return {};
}

base::Result<void> QVPersistenceService::deleteObject(const base::Object& object) {
    auto deleted = deleteObjectByPk(primaryKey(object), object.objectClass());
    if (!deleted) return deleted.error();
    setPrimaryKey(object, 0);
    return {};
}

base::Result<int> QVPersistenceService::deleteObjectByPk(std::int64_t key, const base::Class& cls) {
    return deleteRows(cls, "WHERE pk = ?", {key});
}

base::Result<int> QVPersistenceService::deleteObjectsByByClass(const base::Class& cls, const std::string& criteria,
                                                               const Arguments& arguments) {
    return deleteRows(cls, criteria, arguments);
}

base::Result<int> QVPersistenceService::deleteAllObject(const base::Class& cls) { return deleteRows(cls, "", {}); }

base::Result<int> QVPersistenceService::deleteRows(const base::Class& cls, const std::string& sqlAfterTable,
                                               const Arguments& arguments) {
    auto mapping = mappingFor(cls);
    if (!mapping) return mapping.error();
    std::string sql = "DELETE FROM " + db::identifier((*mapping)->tableName());
    if (!sqlAfterTable.empty()) sql += " " + sqlAfterTable;
    return context_->executeUpdateSql(sql, arguments);
}

base::Result<std::int64_t> QVPersistenceService::countOfObject(const base::Class& cls) {
    return countOfObject(cls, "", {});
}

base::Result<std::int64_t> QVPersistenceService::countOfObject(const base::Class& cls, const std::string& criteria,
                                                               const Arguments& arguments) {
    auto mapping = mappingFor(cls);
    if (!mapping) return mapping.error();
    std::string sql = "SELECT count(pk) FROM " + db::identifier((*mapping)->tableName());
    if (!criteria.empty()) sql += " " + criteria;
    base::Result<std::int64_t> outcome = std::int64_t{0};
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        auto rows = db.executeQuery(sql, arguments);
        if (!rows) {
            outcome = rows.error();
        } else if (rows->next()) {
            outcome = rows->int64ForColumn(0);
        } else if (rows->error()) {
            outcome = *rows->error();
        }
    });
    if (!ran) return ran.error();
    return outcome;
}

base::Result<base::ObjectPtr> QVPersistenceService::findObjectByPk(std::int64_t key, const base::Class& cls) {
    auto found = query(cls, "WHERE pk=?", {key}, true);
    if (!found) return found.error();
    return found->empty() ? nullptr : found->front();
}

base::Result<base::ObjectPtr> QVPersistenceService::findFirstObjectByClass(const base::Class& cls,
                                                                           const std::string& criteria,
                                                                           const Arguments& arguments) {
    auto found = query(cls, criteria, arguments, true);
    if (!found) return found.error();
    return found->empty() ? nullptr : found->front();
}

base::Result<std::vector<base::ObjectPtr>> QVPersistenceService::findObjectsByClass(const base::Class& cls,
                                                                                    const std::string& criteria,
                                                                                    const Arguments& arguments) {
    return query(cls, criteria, arguments, false);
}

base::Result<std::vector<base::ObjectPtr>> QVPersistenceService::allObjectsOfClass(const base::Class& cls) {
    return query(cls, "", {}, false);
}

base::Result<std::vector<base::ObjectPtr>> QVPersistenceService::query(const base::Class& cls,
                                                                       const std::string& sqlAfterTable,
                                                                       const Arguments& arguments, bool firstOnly) {
    auto mapping = mappingFor(cls);
    if (!mapping) return mapping.error();
    if (!cls.canCreateInstance()) return cannotCreate(cls);
    std::string sql = "SELECT * FROM " + db::identifier((*mapping)->tableName());
    if (!sqlAfterTable.empty()) sql += " " + sqlAfterTable;
    base::Result<std::vector<base::ObjectPtr>> outcome = std::vector<base::ObjectPtr>();
    // Objects are built on the queue, while the rows are at hand.
    auto ran = context_->executeInDatabase([&](db::Database& db) {
        auto rows = db.executeQuery(sql, arguments);
        if (!rows) {
            outcome = rows.error();
            return;
        }
        std::vector<base::ObjectPtr> objects;
        const RowReader reader(**mapping, *rows);
        while (rows->next()) {
            objects.push_back(reader.read(*rows));
            if (firstOnly) break;
        }
        if (rows->error())
            outcome = *rows->error();
        else
            outcome = std::move(objects);
    });
    if (!ran) return ran.error();
    return outcome;
}

base::ObjectPtr QVPersistenceService::instanceOfClassFromProp(const QVPersistenceObjectProperty* mapping,
                                                              const std::shared_ptr<const base::Dictionary>& row) {
    if (!mapping || !row || !mapping->persistenceClass()) return nullptr;
    base::ObjectPtr object = mapping->persistenceClass()->createInstance();
    if (!object) return nullptr;
    for (const auto& pair : mapping->propColumnPairs())
        pair->setFromRowObject(*object, row->objectForKey(pair->columnName()));
    if (auto key = row->objectForKeyAs<base::Number>("pk")) setPrimaryKey(*object, key->longLongValue());
    return object;
}
