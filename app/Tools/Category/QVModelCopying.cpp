// Copying, keyed coding, hashing and equality of models, property by
// property from the mapper's per-class description.

#include <cmath>

#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/QVModelConversion.h"
#include "app/Tools/Category/QVModelMeta.h"
#include "platform/base/Class.h"
#include "platform/base/Coding.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Property.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"

namespace {

using base::TypeKind;

bool isNullModel(const base::Object& object) { return object.valueKind() == base::ValueKind::Null; }

// The meta of a model's class; null for a platform value (which copies,
// codes, hashes and compares itself).
std::shared_ptr<const QVModelMeta> modelMetaOf(const base::Object& model) {
    if (isNullModel(model)) return nullptr;
    auto meta = QVModelMeta::metaWithClass(&model.objectClass());
    if (!meta || meta->nsType != QVEncodingNSType::Unknown) return nullptr;
    return meta;
}

bool isFloatingKind(TypeKind kind) {
    return kind == TypeKind::Float || kind == TypeKind::Double || kind == TypeKind::LongDouble;
}

void copyNumber(const base::Object& from, base::Object& to, const QVModelPropertyMeta& meta) {
    const base::PropertyAccessor& accessor = *meta.accessor;
    switch (meta.kind()) {
    case TypeKind::Bool: accessor.setBool(to, accessor.boolValue(from)); return;
    case TypeKind::UInt8:
    case TypeKind::UInt16:
    case TypeKind::UInt32:
    case TypeKind::UInt64: accessor.setUInt64(to, accessor.uint64Value(from)); return;
    case TypeKind::Float:
    case TypeKind::Double:
    case TypeKind::LongDouble: accessor.setDouble(to, accessor.doubleValue(from)); return;
    default: accessor.setInt64(to, accessor.int64Value(from)); return;
    }
}

// The number a C number property holds, of its kind, without boxing it.
base::Number numberOf(const base::Object& model, const QVModelPropertyMeta& meta) {
    const base::PropertyAccessor& accessor = *meta.accessor;
    switch (meta.kind()) {
    case TypeKind::Bool: return base::Number(base::NumberKind::Bool, std::int64_t{accessor.boolValue(model)});
    case TypeKind::Int8: return base::Number(base::NumberKind::Int8, accessor.int64Value(model));
    case TypeKind::UInt8: return base::Number(base::NumberKind::UInt8, accessor.uint64Value(model));
    case TypeKind::Int16: return base::Number(base::NumberKind::Int16, accessor.int64Value(model));
    case TypeKind::UInt16: return base::Number(base::NumberKind::UInt16, accessor.uint64Value(model));
    case TypeKind::Int32: return base::Number(base::NumberKind::Int32, accessor.int64Value(model));
    case TypeKind::UInt32: return base::Number(base::NumberKind::UInt32, accessor.uint64Value(model));
    case TypeKind::UInt64: return base::Number(base::NumberKind::UInt64, accessor.uint64Value(model));
    case TypeKind::Float: return base::Number(base::NumberKind::Float, accessor.doubleValue(model));
    case TypeKind::Double:
    case TypeKind::LongDouble: return base::Number(base::NumberKind::Double, accessor.doubleValue(model));
    default: return base::Number(base::NumberKind::Int64, accessor.int64Value(model));
    }
}

// What key-value reading by the getter's name gives for a property.
base::ObjectPtr readValue(const base::Object& model, const QVModelPropertyMeta& meta) {
    return meta.accessor->get(model);
}

std::size_t hashOf(const base::Object& model, const QVModelPropertyMeta& meta) {
    if (meta.isCNumber) return numberOf(model, meta).hash();
    base::ObjectPtr value = readValue(model, meta);
    return value ? value->hash() : 0;
}

bool sameValue(const base::Object& a, const base::Object& b, const QVModelPropertyMeta& meta) {
    if (meta.isCNumber) return numberOf(a, meta).isEqual(numberOf(b, meta));
    base::ObjectPtr first = readValue(a, meta);
    base::ObjectPtr second = readValue(b, meta);
    if (first == second) return true;
    if (!first || !second) return false;
    return first->isEqual(*second);
}

} // namespace

base::ObjectPtr modelCopy(const base::Object& model) {
    if (isNullModel(model)) return model.self();
    auto meta = QVModelMeta::metaWithClass(&model.objectClass());
    if (!meta) return nullptr;
    if (meta->nsType != QVEncodingNSType::Unknown) return model.copy();
    base::ObjectPtr copy = model.objectClass().createInstance();
    if (!copy) return nullptr;
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) {
        if (!property->hasGetter || !property->hasSetter) continue;
        if (property->isCNumber) {
            copyNumber(model, *copy, *property);
            continue;
        }
        switch (property->kind()) {
        case TypeKind::Object: property->accessor->setObject(*copy, property->accessor->object(model)); break;
        case TypeKind::Class:
        case TypeKind::Block:
        case TypeKind::Selector:
        case TypeKind::Pointer:
        case TypeKind::CString: property->accessor->set(*copy, property->accessor->get(model)); break;
        case TypeKind::Struct:
        case TypeKind::Union: {
            auto value = base::valueForKey(model, property->getter);
            if (value.ok()) base::setValueForKey(*copy, value.value(), property->name);
            break;
        }
        default: break;
        }
    }
    return copy;
}

void modelEncodeWithCoder(const base::Object& model, base::KeyedArchiver* coder) {
    if (!coder) return;
    auto meta = modelMetaOf(model);
    if (!meta) return;
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) {
        if (!property->hasGetter) continue;
        const std::string& key = property->name;
        if (property->isCNumber) {
            if (isFloatingKind(property->kind()) && !std::isfinite(property->accessor->doubleValue(model))) continue;
            coder->encodeObject(property->accessor->get(model), key);
            continue;
        }
        switch (property->kind()) {
        case TypeKind::Object: {
            base::ObjectPtr value = property->accessor->object(model);
            if (!value) break;
            bool codable = property->nsType != QVEncodingNSType::Unknown || dynamic_cast<base::Coding*>(value.get());
            bool plainValue = base::is<base::Value>(value) && !base::is<base::Number>(value);
            if (codable && !plainValue) coder->encodeObject(value, key);
            break;
        }
        case TypeKind::Selector:
            if (base::ObjectPtr name = property->accessor->get(model)) coder->encodeObject(name, key);
            break;
        case TypeKind::Struct:
        case TypeKind::Union: {
            if (!property->isKVCCompatible || !property->isStructAvailableForKeyedArchiver) break;
            auto value = base::valueForKey(model, property->getter);
            if (value.ok() && value.value()) coder->encodeObject(value.value(), key);
            break;
        }
        default: break;
        }
    }
}

base::Object& modelInitWithCoder(base::Object& model, base::KeyedUnarchiver* coder) {
    if (!coder) return model;
    auto meta = modelMetaOf(model);
    if (!meta) return model;
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) {
        if (!property->hasSetter) continue;
        base::ObjectPtr value = coder->decodeObject(property->name);
        if (property->isCNumber) {
            if (auto number = base::as<base::Number>(value)) QVModelSetCNumber(model, *property, number.get());
            continue;
        }
        switch (property->kind()) {
        case TypeKind::Object: property->accessor->setObject(model, value); break;
        case TypeKind::Selector:
            if (base::is<base::String>(value)) property->accessor->set(model, value);
            break;
        case TypeKind::Struct:
        case TypeKind::Union:
            if (property->isKVCCompatible && value) base::setValueForKey(model, value, property->name);
            break;
        default: break;
        }
    }
    return model;
}

std::uint64_t modelHash(const base::Object& model) {
    auto meta = modelMetaOf(model);
    if (!meta) return model.hash();
    std::uint64_t hash = 0;
    bool any = false;
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) {
        if (!property->isKVCCompatible) continue;
        hash ^= hashOf(model, *property);
        any = true;
    }
    if (!any) hash = reinterpret_cast<std::uintptr_t>(&model);
    return hash;
}

bool modelIsEqual(const base::Object& model, const base::Object* other) {
    if (other == &model) return true;
    if (!other || &other->objectClass() != &model.objectClass()) return false;
    auto meta = modelMetaOf(model);
    if (!meta) return model.isEqual(*other);
    // The objects' own hashes: a model class forwards hash() to modelHash.
    if (model.hash() != other->hash()) return false;
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) {
        if (!property->isKVCCompatible) continue;
        if (!sameValue(model, *other, *property)) return false;
    }
    return true;
}
