#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/db/Value.h"

namespace base {
class Dictionary;
}
class QVPersistenceContext;
class QVPersistenceObjectProperty;

// Base of the store services: saves, deletes, finds and counts objects of
// the classes registered with its context. Every operation is one call on
// the context's database queue and blocks until it has run, so services may
// be used from any thread (but not from inside that queue's own work).
//
// Criteria are SQL clauses after the table name (WHERE, ORDER BY, LIMIT)
// written against column names, with "?" for every value; the values follow
// as arguments and are bound, never written into the text:
//   findObjectsByClass(cls, "where message_id <= ? order by message_id desc", {lastId})
//
// Failures are logged and returned; a failed write changes nothing.
class QVPersistenceService : public base::Object {
    QV_CLASS(QVPersistenceService, base::Object)
public:
    using Arguments = std::vector<db::Value>;

    explicit QVPersistenceService(std::shared_ptr<QVPersistenceContext> context);

    const std::shared_ptr<QVPersistenceContext>& context() const { return context_; }
    // Called by the owner before it lets the service go (a user signing
    // out); services with state of their own override it.
    virtual void close();

    // Inserts an object without a key (giving it one once the row is in)
    // or updates its row. An update that finds no row (the row was deleted
    // meanwhile) changes nothing and says so (RowNotFound).
    base::Result<void> saveOrUpdateObject(const base::Object& object);
    // All in one transaction: either every row is written or, on a failure,
    // none, and the objects it gave keys to lose them again.
    base::Result<void> saveOrUpdateObjects(const std::vector<base::ObjectPtr>& objects);

    // Deletes the object's row; the object loses its key, so saving it again
    // inserts a new row.
    base::Result<void> deleteObject(const base::Object& object);
    // The number of rows deleted.
    base::Result<int> deleteObjectByPk(std::int64_t key, const base::Class& cls);
    base::Result<int> deleteObjectsByByClass(const base::Class& cls, const std::string& criteria,
                                             const Arguments& arguments = {});
    base::Result<int> deleteAllObject(const base::Class& cls);

    base::Result<std::int64_t> countOfObject(const base::Class& cls);
    base::Result<std::int64_t> countOfObject(const base::Class& cls, const std::string& criteria,
                                             const Arguments& arguments = {});

    // Null when no row matches.
    base::Result<base::ObjectPtr> findObjectByPk(std::int64_t key, const base::Class& cls);
    base::Result<base::ObjectPtr> findFirstObjectByClass(const base::Class& cls, const std::string& criteria,
                                                         const Arguments& arguments = {});
    base::Result<std::vector<base::ObjectPtr>> findObjectsByClass(const base::Class& cls, const std::string& criteria,
                                                                  const Arguments& arguments = {});
    base::Result<std::vector<base::ObjectPtr>> allObjectsOfClass(const base::Class& cls);

    // An object of the mapped class from a row (column name -> value, with
    // the null marker for NULL); null without a mapping or a row.
    static base::ObjectPtr instanceOfClassFromProp(const QVPersistenceObjectProperty* mapping,
                                                   const std::shared_ptr<const base::Dictionary>& row);

    // Typed forms for a registered model class T.
    template <class T>
    base::Result<std::vector<std::shared_ptr<T>>> findObjectsByClass(const std::string& criteria = {},
                                                                      const Arguments& arguments = {}) {
        auto found = findObjectsByClass(T::classObject(), criteria, arguments);
        if (!found) return found.error();
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(found->size());
        for (auto& object : *found) typed.push_back(std::static_pointer_cast<T>(std::move(object)));
        return typed;
    }
    template <class T>
    base::Result<std::shared_ptr<T>> findFirstObjectByClass(const std::string& criteria,
                                                            const Arguments& arguments = {}) {
        auto found = findFirstObjectByClass(T::classObject(), criteria, arguments);
        if (!found) return found.error();
        return std::static_pointer_cast<T>(*found);
    }
    template <class T>
    base::Result<std::shared_ptr<T>> findObjectByPk(std::int64_t key) {
        auto found = findObjectByPk(key, T::classObject());
        if (!found) return found.error();
        return std::static_pointer_cast<T>(*found);
    }

private:
    using Mapping = std::shared_ptr<const QVPersistenceObjectProperty>;
    base::Result<Mapping> mappingFor(const base::Class& cls);
    base::Result<int> deleteRows(const base::Class& cls, const std::string& sqlAfterTable, const Arguments& arguments);
    base::Result<std::vector<base::ObjectPtr>> query(const base::Class& cls, const std::string& sqlAfterTable,
                                                     const Arguments& arguments, bool firstOnly);
    base::Result<void> save(const std::vector<const base::Object*>& objects);

    std::shared_ptr<QVPersistenceContext> context_;
};
