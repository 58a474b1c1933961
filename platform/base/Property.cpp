#include "platform/base/Property.h"

#include "platform/base/Class.h"

namespace base {

PropertyAccessor::~PropertyAccessor() = default;

bool PropertyAccessor::setBool(Object&, bool) const { return false; }
bool PropertyAccessor::setInt64(Object&, std::int64_t) const { return false; }
bool PropertyAccessor::setUInt64(Object&, std::uint64_t) const { return false; }
bool PropertyAccessor::setDouble(Object&, double) const { return false; }
bool PropertyAccessor::boolValue(const Object&) const { return false; }
std::int64_t PropertyAccessor::int64Value(const Object&) const { return 0; }
std::uint64_t PropertyAccessor::uint64Value(const Object&) const { return 0; }
double PropertyAccessor::doubleValue(const Object&) const { return 0; }
ObjectPtr PropertyAccessor::object(const Object&) const { return nullptr; }
bool PropertyAccessor::setObject(Object&, ObjectPtr) const { return false; }

std::string_view PropertyAccessor::propertyName() const {
    return property_ ? std::string_view(property_->name()) : std::string_view();
}

namespace {

std::string joinAttributes(const std::vector<PropertyAttribute>& attributes) {
    std::string text;
    for (const PropertyAttribute& attribute : attributes) {
        if (!text.empty()) text += ',';
        text += attribute.name;
        text += attribute.value;
    }
    return text;
}

// The class an object encoding names: @"RoomObject" -> RoomObject,
// @"RoomObject<P>" -> RoomObject; nothing for @"<P>", @ and @?.
std::string classNameOfEncoding(std::string_view encoding) {
    if (encoding.size() < 4 || encoding.substr(0, 2) != "@\"" || encoding.back() != '"') return {};
    std::string_view name = encoding.substr(2, encoding.size() - 3);
    name = name.substr(0, name.find('<'));
    return std::string(name);
}

} // namespace

Property::Property(const Class& owner, std::string name, std::vector<PropertyAttribute> attributes,
                   std::unique_ptr<PropertyAccessor> accessor, const Class& (*valueClass)())
    : owner_(&owner),
      name_(std::move(name)),
      attributes_(std::move(attributes)),
      attributesText_(joinAttributes(attributes_)),
      valueClassFunction_(valueClass) {
    for (const PropertyAttribute& attribute : attributes_) {
        switch (attribute.name) {
        case 'T':
            typeEncoding_ = attribute.value;
            kind_ = typeKindOfEncoding(typeEncoding_);
            break;
        case 'R': readOnly_ = true; break;
        case 'C': copy_ = true; break;
        case '&': strong_ = true; break;
        case 'W': weak_ = true; break;
        case 'N': nonatomic_ = true; break;
        case 'D': dynamic_ = true; break;
        case 'G':
            customGetter_ = true;
            getter_ = attribute.value;
            break;
        case 'S':
            customSetter_ = true;
            setter_ = attribute.value;
            break;
        case 'V': ivar_ = attribute.value; break;
        default: break;
        }
    }
    if (getter_.empty()) getter_ = name_;
    if (setter_.empty() && !name_.empty()) {
        setter_ = "set" + name_ + ":";
        if (setter_[3] >= 'a' && setter_[3] <= 'z') setter_[3] = static_cast<char>(setter_[3] - 'a' + 'A');
    }
    if (kind_ == TypeKind::Object) valueClassName_ = classNameOfEncoding(typeEncoding_);
    if (accessor) {
        accessor->property_ = this;
        accessor_ = std::move(accessor);
    }
}

const Class* Property::valueClass() const {
    if (const Class* cached = valueClass_.load(std::memory_order_acquire)) return cached;
    if (valueClassName_.empty()) return nullptr;
    const Class* found = valueClassFunction_ ? &valueClassFunction_() : Class::named(valueClassName_);
    if (found) valueClass_.store(found, std::memory_order_release);
    return found;
}

} // namespace base
