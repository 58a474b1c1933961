#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceUtil.h"
#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Property.h"
#include "platform/db/Identifier.h"

QV_REGISTER_CLASS(QVPersistenceObjectProperty)

std::shared_ptr<QVPersistenceObjectProperty> QVPersistenceObjectProperty::mappingForClass(
    const base::Class& persistenceClass) {
    std::shared_ptr<QVPersistenceObjectProperty> mapping;
    if (const base::Class* custom = customProperty(persistenceClass)) {
        if (custom->isSubclassOfClass(classObject()))
            mapping = std::dynamic_pointer_cast<QVPersistenceObjectProperty>(custom->createInstance());
        if (!mapping)
            spdlog::warn("store: {} names {} to map it, which cannot; using the standard mapping",
                         persistenceClass.name(), custom->name());
    }
    if (!mapping) mapping = std::make_shared<QVPersistenceObjectProperty>();
    mapping->initWithPersistenceClass(persistenceClass);
    return mapping;
}

void QVPersistenceObjectProperty::initWithPersistenceClass(const base::Class& persistenceClass) {
    persistenceClass_ = &persistenceClass;
    mateInfoClass_ = &persistenceMateInfoClass(persistenceClass);
    className_ = persistenceClass.name();
    tableName_ = QVPersistenceUtil::convert2DatabaseNameFrom(className_);
    transientProps_ = transientPropsOf(*mateInfoClass_);
    propColumnPairs_ = createPropColumnPairsWithClass(persistenceClass);
    const auto archivedClasses = archivedClassesOf(*mateInfoClass_);
    for (const auto& pair : propColumnPairs_) pair->setArchivedClasses(archivedClasses);
    updateSql_ = createUpdateSql();
    insertSql_ = createInsertSql();
}

std::optional<std::string> QVPersistenceObjectProperty::columnType4PropType(std::string_view propType) {
    static constexpr std::string_view kIntegerCodes[] = {"c", "i", "s", "l", "q", "C", "I", "S", "L", "Q", "B"};
    if (std::ranges::find(kIntegerCodes, propType) != std::end(kIntegerCodes)) return "INTEGER";
    if (propType == "f" || propType == "d") return "REAL";
    if (propType == "@\"NSNumber\"") return "REAL";
    if (propType == "@\"NSString\"") return "TEXT";
    if (propType == "@\"NSData\"") return "blob";
    if (propType.size() >= 4 && propType.starts_with("@\"") && propType.ends_with('"')) {
        const std::string_view name = propType.substr(2, propType.size() - 3);
        const base::Class* cls = base::Class::named(name);
        if (cls && !cls->isMetaClass() && cls->isSubclassOfClass(base::Object::classObject())) return "blob";
    }
    return std::nullopt;
}

QVPersistenceObjectProperty::Pairs QVPersistenceObjectProperty::createPropColumnPairsWithClass(
    const base::Class& cls) const {
    if (&cls == &base::Object::classObject() || !cls.superclass()) return {};
    Pairs pairs = createPropColumnPairsWithClass(*cls.superclass());
    for (const base::Property* property : cls.properties()) {
        if (shouldDismissProp(*property)) continue;
        std::string columnName = QVPersistenceUtil::convert2DatabaseNameFrom(getPropertyName(*property));
        if (columnName == "pk") {
            spdlog::warn("store: {}.pk would hide the key column; not stored", cls.name());
            continue;
        }
        const std::string type = getPropertyType(*property);
        auto columnType = columnType4PropType(type);
        if (!columnType) {
            // Structures, pointers and the like have no column: leave them
            // out rather than make a column nothing can be read back from.
            spdlog::warn("store: {}.{} of type {} has no column type; not stored", cls.name(), property->name(), type);
            continue;
        }
        pairs.push_back(
            std::make_shared<QVPObjectPropColumnPair>(*property, type, std::move(columnName), std::move(*columnType)));
    }
    return pairs;
}

bool QVPersistenceObjectProperty::shouldDismissProp(const base::Property& property) const {
    const std::string type = getPropertyType(property);
    if (type.empty()) return true;
    if (type.starts_with('@') && type.size() < 4) return true;
    if (getPropertyAttrs(property).find(",R,") != std::string::npos) return true;
    return std::ranges::find(transientProps_, property.name()) != transientProps_.end();
}

std::string QVPersistenceObjectProperty::getPropertyName(const base::Property& property) { return property.name(); }

std::string QVPersistenceObjectProperty::getPropertyAttrs(const base::Property& property) {
    return property.attributes();
}

std::string QVPersistenceObjectProperty::getPropertyType(const base::Property& property) {
    const std::string& attributes = property.attributes();
    const std::string first = attributes.substr(0, attributes.find(','));
    return first.empty() ? std::string() : first.substr(1);
}

std::string QVPersistenceObjectProperty::createUpdateSql() const {
    std::string sql = "UPDATE " + db::identifier(tableName_) + " set ";
    for (std::size_t i = 0; i < propColumnPairs_.size(); ++i) {
        if (i) sql += ",";
        sql += db::identifier(propColumnPairs_[i]->columnName()) + " = ?";
    }
    return sql + " WHERE pk = ?";
}

std::string QVPersistenceObjectProperty::createInsertSql() const {
    std::string sql = "INSERT INTO " + db::identifier(tableName_) + "(pk";
    for (const auto& pair : propColumnPairs_) sql += "," + db::identifier(pair->columnName());
    sql += ") VALUES(? ";
    for (std::size_t i = 0; i < propColumnPairs_.size(); ++i) sql += ",?";
    return sql + ")";
}

std::string QVPersistenceObjectProperty::description() const {
    std::string pairs = "(";
    for (std::size_t i = 0; i < propColumnPairs_.size(); ++i) {
        if (i) pairs += ",";
        pairs += "\n    " + propColumnPairs_[i]->description();
    }
    pairs += propColumnPairs_.empty() ? ")" : "\n)";
    return base::Object::description() + ",persistanceClass:" + std::string(base::classNameOf(persistenceClass_)) +
           ",className:" + className_ + ",tableName:" + tableName_ + ",updateSql:" + updateSql_ +
           ",insertSql:" + insertSql_ + ",propColumnPairs:" + pairs;
}
