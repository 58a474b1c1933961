#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppBox/Persistence/QVPObjectPropColumnPair.h"
#include "platform/base/Object.h"

namespace base {
class Property;
}

// The mapping of one class to one table: table and column names, column
// types and the prepared INSERT and UPDATE statements. Built once when its
// class is registered with a context, never changed afterwards. A class may
// name a subclass through its customProperty hook to map itself differently.
class QVPersistenceObjectProperty : public base::Object {
    QV_CLASS(QVPersistenceObjectProperty, base::Object)
public:
    using Pairs = std::vector<std::shared_ptr<QVPObjectPropColumnPair>>;

    // The class's mapping, built by its customProperty class when it names a
    // subclass of this one, else by this class.
    static std::shared_ptr<QVPersistenceObjectProperty> mappingForClass(const base::Class& persistenceClass);

    QVPersistenceObjectProperty() = default;
    virtual void initWithPersistenceClass(const base::Class& persistenceClass);

    // "INTEGER", "REAL", "TEXT", "blob", or nothing for a kind no column holds.
    static std::optional<std::string> columnType4PropType(std::string_view propType);
    // The stored properties of the class's ancestors, then its own, in
    // declaration order.
    virtual Pairs createPropColumnPairsWithClass(const base::Class& cls) const;
    virtual bool shouldDismissProp(const base::Property& property) const;
    static std::string getPropertyName(const base::Property& property);
    static std::string getPropertyAttrs(const base::Property& property);
    // The first part of the attribute text without its "T".
    static std::string getPropertyType(const base::Property& property);
    virtual std::string createUpdateSql() const;
    virtual std::string createInsertSql() const;

    // Classes live for the whole process, so plain pointers serve as the weak
    // references to them.
    const base::Class* persistenceClass() const { return persistenceClass_; }
    const base::Class* mateInfoClass() const { return mateInfoClass_; }
    const std::string& className() const { return className_; }
    const std::string& tableName() const { return tableName_; }
    const Pairs& propColumnPairs() const { return propColumnPairs_; }
    const std::string& updateSql() const { return updateSql_; }
    const std::string& insertSql() const { return insertSql_; }

    std::string description() const override;

private:
    const base::Class* persistenceClass_ = nullptr;
    const base::Class* mateInfoClass_ = nullptr;
    std::string className_;
    std::string tableName_;
    std::vector<std::string> transientProps_;
    Pairs propColumnPairs_;
    std::string updateSql_;
    std::string insertSql_;
};
