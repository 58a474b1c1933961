#include "app/AppBox/Persistence/QVPObjectPropColumnPair.h"

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVPersistenceBlobCoder.h"
#include "platform/base/Ascii.h"
#include "platform/base/Data.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/Property.h"
#include "platform/base/String.h"
#include "platform/db/ResultSet.h"

namespace {

QVPObjectPropColumnPair::Storage storageOf(const base::Property& property, std::string_view propType) {
    using Storage = QVPObjectPropColumnPair::Storage;
    const base::TypeKind kind = property.kind();
    if (kind == base::TypeKind::Float || kind == base::TypeKind::Double) return Storage::Real;
    if (base::isNumberKind(kind)) return Storage::Integer;
    if (propType == "@\"NSNumber\"") return Storage::NumberObject;
    if (propType == "@\"NSString\"") return Storage::Text;
    if (propType == "@\"NSData\"") return Storage::Data;
    return Storage::Archived;
}

} // namespace

QVPObjectPropColumnPair::QVPObjectPropColumnPair(const base::Property& property, std::string propType,
                                                 std::string columnName, std::string columnType)
    : propName_(property.name()),
      propType_(std::move(propType)),
      columnName_(base::asciiLowered(columnName)),
      columnType_(std::move(columnType)),
      property_(&property),
      storage_(storageOf(property, propType_)) {}

void QVPObjectPropColumnPair::setColumnName(std::string_view name) { columnName_ = base::asciiLowered(name); }

base::Result<db::Value> QVPObjectPropColumnPair::columnValue(const base::Object& object) const {
    const base::PropertyAccessor& accessor = property_->accessor();
    switch (storage_) {
    case Storage::Integer:
        if (property_->kind() == base::TypeKind::UInt64)
            return db::Value(static_cast<std::int64_t>(accessor.uint64Value(object)));
        return db::Value(accessor.int64Value(object));
    case Storage::Real: return db::Value(accessor.doubleValue(object));
    case Storage::NumberObject: return db::Value::fromObject(accessor.object(object));
    case Storage::Text: {
        // The member is a string, so its value kind tells enough.
        auto text = accessor.object(object);
        if (!text || text->valueKind() != base::ValueKind::String) return db::Value();
        return db::Value(std::static_pointer_cast<const base::String>(std::move(text)));
    }
    case Storage::Data: {
        // A missing data value stays NULL: archiving it would read back as
        // the archive's bytes instead of nothing.
        auto data = accessor.object(object);
        if (!data || data->valueKind() != base::ValueKind::Data) return db::Value();
        return db::Value(std::static_pointer_cast<const base::Data>(std::move(data)));
    }
    case Storage::Archived: {
        // Data of a class other than plain data is archived too, so that
        // reading (which unarchives every such column) gives it back.
        auto archived = QVPersistenceBlobCoder::archive(accessor.object(object));
        if (!archived) return archived.error();
        return db::Value::blob(std::move(*archived));
    }
    }
    return db::Value();
}

void QVPObjectPropColumnPair::setFromColumn(base::Object& object, const db::ResultSet& row, int column) const {
    const db::Value::Type type = row.columnType(column);
    if (type == db::Value::Type::Null) return;
    const base::PropertyAccessor& accessor = property_->accessor();
    const bool numeric = type == db::Value::Type::Integer || type == db::Value::Type::Real;
    switch (storage_) {
    case Storage::Integer:
        if (type == db::Value::Type::Integer) {
            accessor.setInt64(object, row.int64ForColumn(column));
            return;
        }
        if (type == db::Value::Type::Real) {
            accessor.setDouble(object, row.doubleForColumn(column));
            return;
        }
        break;
    case Storage::Real:
        if (numeric) {
            accessor.setDouble(object, row.doubleForColumn(column));
            return;
        }
        break;
    case Storage::NumberObject:
        if (type == db::Value::Type::Integer) {
            accessor.setObject(object, base::Number::make(static_cast<long long>(row.int64ForColumn(column))));
            return;
        }
        if (type == db::Value::Type::Real) {
            accessor.setObject(object, base::Number::make(row.doubleForColumn(column)));
            return;
        }
        break;
    case Storage::Text:
        if (type == db::Value::Type::Text) {
            accessor.setObject(object, base::String::make(row.textForColumn(column)));
            return;
        }
        break;
    case Storage::Data:
        if (type == db::Value::Type::Blob) {
            accessor.setObject(object, base::Data::make(row.blobForColumn(column)));
            return;
        }
        break;
    case Storage::Archived:
        if (type == db::Value::Type::Blob) {
            setUnarchived(object, row.blobForColumn(column));
            return;
        }
        break;
    }
    setChecked(object, row.objectForColumn(column));
}

void QVPObjectPropColumnPair::setFromRowObject(base::Object& object, const base::ObjectPtr& value) const {
    if (base::isAbsent(value)) return;
    if (auto data = base::as<base::Data>(value); data && storage_ == Storage::Archived) {
        setUnarchived(object, data->span());
        return;
    }
    setChecked(object, value);
}

void QVPObjectPropColumnPair::setUnarchived(base::Object& object, std::span<const std::uint8_t> bytes) const {
    std::vector<std::string> allowed = archivedClasses_;
    allowed.push_back(property_->valueClassName());
    auto decoded = QVPersistenceBlobCoder::unarchive(bytes, allowed);
    if (!decoded) {
        spdlog::warn("store: column {} holds no readable archive ({}); property left as it was", columnName_,
                     decoded.error().description());
        return;
    }
    setChecked(object, *decoded);
}

void QVPObjectPropColumnPair::setChecked(base::Object& object, const base::ObjectPtr& value) const {
    if (auto set = property_->setValue(object, value); !set)
        spdlog::warn("store: column {} value does not fit property {} ({}); left as it was", columnName_, propName_,
                     set.error().description());
}

std::string QVPObjectPropColumnPair::description() const {
    return base::Object::description() + ",propName:" + propName_ + ",propType:" + propType_ +
           ",columnName:" + columnName_ + ",columnType:" + columnType_;
}
