#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Result.h"
#include "platform/base/TypeKind.h"

namespace base {

class Class;
class Property;

// Reads and writes one property of an object of its class. The boxed forms
// carry any kind (numbers for scalars, a Value for structs, a Block for a
// callable member, the class object for a class); the typed forms are the
// fast paths for callers that know the kind, and do nothing (false, 0, null)
// on members of another kind. Every write tells the object's property
// observer, when it has one, the old and the new value.
class PropertyAccessor {
public:
    virtual ~PropertyAccessor();

    virtual ObjectPtr get(const Object& object) const = 0;
    // Numbers narrow to the member's width like a C cast; null clears an
    // object and is refused for a scalar or struct; any other kind of value
    // (text for a number, a string for a number object, a struct of another
    // encoding, an object of another class) is refused.
    virtual Result<void> set(Object& object, const ObjectPtr& value) const = 0;

    // Scalar members: C conversion to and from the member's type.
    virtual bool setBool(Object& object, bool value) const;
    virtual bool setInt64(Object& object, std::int64_t value) const;
    virtual bool setUInt64(Object& object, std::uint64_t value) const;
    virtual bool setDouble(Object& object, double value) const;
    virtual bool boolValue(const Object& object) const;
    virtual std::int64_t int64Value(const Object& object) const;
    virtual std::uint64_t uint64Value(const Object& object) const;
    virtual double doubleValue(const Object& object) const;

    // Object members (a weak member is read locked); setObject refuses an
    // object that is not of the member's class. Null always fits.
    virtual ObjectPtr object(const Object& object) const;
    virtual bool setObject(Object& object, ObjectPtr value) const;

    // The property this accessor serves (set when the property is made).
    const Property* property() const { return property_; }

protected:
    std::string_view propertyName() const;

private:
    friend class Property;
    const Property* property_ = nullptr;
};

// One attribute of a property's attribute list: its letter and its value
// ("T" with the type encoding, "G" with a getter name, "V" with an ivar name,
// an empty value for the flags).
struct PropertyAttribute {
    char name;
    std::string value;
};

// A declared property: name, attributes (type encoding first, then the
// flags R readonly, C copy, & strong, W weak, D dynamic, N nonatomic, custom
// G getter and S setter names, V ivar name) and the accessor of its member.
class Property {
public:
    Property(const Class& owner, std::string name, std::vector<PropertyAttribute> attributes,
             std::unique_ptr<PropertyAccessor> accessor, const Class& (*valueClass)() = nullptr);

    const Class& owner() const { return *owner_; }
    const std::string& name() const { return name_; }
    // "T@\"NSString\",&,N,V_title".
    const std::string& attributes() const { return attributesText_; }
    const std::vector<PropertyAttribute>& attributeList() const { return attributes_; }
    const std::string& typeEncoding() const { return typeEncoding_; }
    TypeKind kind() const { return kind_; }

    bool isReadOnly() const { return readOnly_; }
    bool isCopy() const { return copy_; }
    bool isStrong() const { return strong_; }
    bool isWeak() const { return weak_; }
    bool isNonatomic() const { return nonatomic_; }
    bool isDynamic() const { return dynamic_; }
    // The getter's and setter's selector texts ("title", "setTitle:" unless
    // G or S names others). A read-only property has no setter method.
    const std::string& getterName() const { return getter_; }
    const std::string& setterName() const { return setter_; }
    bool hasCustomGetter() const { return customGetter_; }
    bool hasCustomSetter() const { return customSetter_; }
    // "_title", or empty when the property names no ivar.
    const std::string& ivarName() const { return ivar_; }

    // For an object property naming a class (@"NSString", @"RoomObject"):
    // the name, and the class when one is registered under it.
    const std::string& valueClassName() const { return valueClassName_; }
    const Class* valueClass() const;

    const PropertyAccessor& accessor() const { return *accessor_; }
    ObjectPtr value(const Object& object) const { return accessor_->get(object); }
    Result<void> setValue(Object& object, const ObjectPtr& value) const { return accessor_->set(object, value); }

private:
    const Class* owner_;
    std::string name_;
    std::vector<PropertyAttribute> attributes_;
    std::string attributesText_;
    std::string typeEncoding_;
    TypeKind kind_ = TypeKind::Unknown;
    bool readOnly_ = false, copy_ = false, strong_ = false, weak_ = false, nonatomic_ = false, dynamic_ = false;
    bool customGetter_ = false, customSetter_ = false;
    std::string getter_, setter_, ivar_, valueClassName_;
    std::unique_ptr<const PropertyAccessor> accessor_;
    const Class& (*valueClassFunction_)() = nullptr;
    mutable std::atomic<const Class*> valueClass_{nullptr};
};

} // namespace base
