#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/db/Value.h"

namespace base {
class Property;
}
namespace db {
class ResultSet;
}

// One stored property: its name and type code, and the column that holds it.
// It also carries the property's accessor, so values move between objects and
// rows without looking the property up by name.
class QVPObjectPropColumnPair : public base::Object {
public:
    // How the property's values travel to and from the column.
    enum class Storage { Integer, Real, NumberObject, Text, Data, Archived };

    QVPObjectPropColumnPair(const base::Property& property, std::string propType, std::string columnName,
                            std::string columnType);

    const std::string& propName() const { return propName_; }
    const std::string& propType() const { return propType_; }
    const std::string& columnName() const { return columnName_; }
    // Stores the lower-cased form.
    void setColumnName(std::string_view name);
    // "INTEGER", "REAL", "TEXT" or "blob".
    const std::string& columnType() const { return columnType_; }
    const base::Property& property() const { return *property_; }
    Storage storage() const { return storage_; }

    // The property's value as the column stores it: scalars as numbers, texts
    // as TEXT, data as it is, other objects (and a missing one) as a keyed
    // archive. Fails only when an object cannot be archived.
    base::Result<db::Value> columnValue(const base::Object& object) const;
    // Sets the property from the row's column; NULL leaves it as it is, and a
    // value that does not fit the property (or a damaged archive) is skipped
    // with a log line.
    void setFromColumn(base::Object& object, const db::ResultSet& row, int column) const;
    // The same from a row dictionary's object (the null marker for NULL).
    void setFromRowObject(base::Object& object, const base::ObjectPtr& value) const;

    // Names of classes an archive of this column may hold besides the values.
    void setArchivedClasses(std::vector<std::string> names) { archivedClasses_ = std::move(names); }

    std::string description() const override;

private:
    void setUnarchived(base::Object& object, std::span<const std::uint8_t> bytes) const;
    void setChecked(base::Object& object, const base::ObjectPtr& value) const;

    std::string propName_;
    std::string propType_;
    std::string columnName_;
    std::string columnType_;
    const base::Property* property_;
    Storage storage_;
    std::vector<std::string> archivedClasses_;
};
