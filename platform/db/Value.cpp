#include "platform/db/Value.h"

#include <typeinfo>

#include "platform/base/Data.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace db {
namespace {

std::string_view viewOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

Value::Value(std::string text) : type_(Type::Text) {
    auto owned = std::make_shared<const std::string>(std::move(text));
    bytes_ = *owned;
    owner_ = std::move(owned);
}

// A view may only rest on bytes that cannot change: a plain string or data
// is shared as it is, anything else (a mutable form) is copied first.
Value::Value(std::shared_ptr<const base::String> text) {
    if (!text) return;
    const base::String& given = *text;
    if (typeid(given) != typeid(base::String)) text = base::String::make(text->view());
    type_ = Type::Text;
    bytes_ = text->view();
    owner_ = std::move(text);
}

Value::Value(std::shared_ptr<const base::Data> bytes) {
    if (!bytes) return;
    const base::Data& given = *bytes;
    if (typeid(given) != typeid(base::Data)) bytes = base::Data::make(bytes->span());
    type_ = Type::Blob;
    bytes_ = viewOf(bytes->span());
    owner_ = std::move(bytes);
}

Value Value::blob(std::vector<std::uint8_t> bytes) {
    Value value;
    value.type_ = Type::Blob;
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    value.bytes_ = viewOf(*owned);
    value.owner_ = std::move(owned);
    return value;
}

Value Value::blob(std::span<const std::uint8_t> bytes) {
    return blob(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

Value Value::fromObject(const base::ConstObjectPtr& object) {
    if (!object) return {};
    switch (object->valueKind()) {
    case base::ValueKind::Number: {
        const auto& number = static_cast<const base::Number&>(*object);
        if (number.isFloatingPoint()) return Value(number.doubleValue());
        if (number.kind() == base::NumberKind::UInt64)
            return Value(static_cast<std::int64_t>(number.unsignedLongLongValue()));
        return Value(number.longLongValue());
    }
    case base::ValueKind::String: return Value(std::static_pointer_cast<const base::String>(object));
    case base::ValueKind::Data: return Value(std::static_pointer_cast<const base::Data>(object));
    default: return {};
    }
}

std::int64_t Value::integer() const {
    if (type_ == Type::Integer) return integer_;
    if (type_ == Type::Real) return static_cast<std::int64_t>(real_);
    return 0;
}

double Value::real() const {
    if (type_ == Type::Real) return real_;
    if (type_ == Type::Integer) return static_cast<double>(integer_);
    return 0;
}

std::span<const std::uint8_t> Value::bytes() const {
    if (type_ != Type::Blob) return {};
    return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
}

base::ObjectPtr Value::toObject() const {
    switch (type_) {
    case Type::Null: return base::Null::null();
    case Type::Integer: return base::Number::make(static_cast<long long>(integer_));
    case Type::Real: return base::Number::make(real_);
    case Type::Text: return base::String::make(bytes_);
    case Type::Blob: return base::Data::make(bytes());
    }
    return base::Null::null();
}

bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::Integer: return integer_ == other.integer_;
    case Type::Real: return real_ == other.real_;
    case Type::Text:
    case Type::Blob: return bytes_ == other.bytes_;
    }
    return false;
}

} // namespace db
