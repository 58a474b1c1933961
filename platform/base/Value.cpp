#include "platform/base/Value.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/Number.h"

namespace base {
namespace {

// The concrete boxed value: bytes and their encoding.
class StructValue final : public Value {
public:
    StructValue(const void* bytes, std::size_t size, std::string_view encoding)
        : encoding_(encoding), bytes_(static_cast<const unsigned char*>(bytes),
                                      static_cast<const unsigned char*>(bytes) + size) {}

    std::string_view typeEncoding() const override { return encoding_; }
    std::size_t byteSize() const override { return bytes_.size(); }
    bool getValue(void* out, std::size_t size) const override {
        if (size != bytes_.size()) return false;
        if (size != 0) std::memcpy(out, bytes_.data(), size);
        return true;
    }

private:
    std::string encoding_;
    std::vector<unsigned char> bytes_;
};

std::vector<unsigned char> bytesOf(const Value& value) {
    std::vector<unsigned char> bytes(value.byteSize());
    value.getValue(bytes.data(), bytes.size());
    return bytes;
}

std::string formatDoubles(const double* values, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", values[i]);
        if (i) text += ", ";
        text += number;
    }
    return text;
}

} // namespace

std::shared_ptr<Value> Value::withBytes(const void* bytes, std::size_t size, std::string_view encoding) {
    return std::make_shared<StructValue>(bytes, size, encoding);
}

std::shared_ptr<Value> Value::withPointer(const void* pointer) {
    return withBytes(&pointer, sizeof pointer, "^v");
}

const void* Value::pointerValue() const {
    const void* pointer = nullptr;
    if (typeEncoding() != "^v" || !getValue(&pointer, sizeof pointer)) return nullptr;
    return pointer;
}

bool Value::isEqual(const Object& other) const {
    if (this == &other) return true;
    const auto* value = dynamic_cast<const Value*>(&other);
    return value && typeEncoding() == value->typeEncoding() && bytesOf(*this) == bytesOf(*value);
}

std::size_t Value::hash() const {
    std::vector<unsigned char> bytes = bytesOf(*this);
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Value::description() const {
    std::vector<unsigned char> bytes = bytesOf(*this);
    const std::string_view encoding = typeEncoding();
    auto doubles = [&](std::size_t count) {
        std::vector<double> values(count);
        if (bytes.size() == count * sizeof(double)) std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    };
    if (encoding == "{CGPoint=dd}") return "NSPoint: {" + formatDoubles(doubles(2).data(), 2) + "}";
    if (encoding == "{CGSize=dd}") return "NSSize: {" + formatDoubles(doubles(2).data(), 2) + "}";
    if (encoding == "{CGRect={CGPoint=dd}{CGSize=dd}}") {
        auto v = doubles(4);
        return "NSRect: {{" + formatDoubles(v.data(), 2) + "}, {" + formatDoubles(v.data() + 2, 2) + "}}";
    }
    if (encoding == "{UIEdgeInsets=dddd}") return "UIEdgeInsets: {" + formatDoubles(doubles(4).data(), 4) + "}";
    if (encoding == "{CGAffineTransform=dddddd}") {
        auto v = doubles(6);
        return "CGAffineTransform: {{" + formatDoubles(v.data(), 4) + "}, {" + formatDoubles(v.data() + 4, 2) + "}}";
    }
    if (encoding == "{_NSRange=QQ}" && bytes.size() == 2 * sizeof(std::uint64_t)) {
        std::uint64_t range[2];
        std::memcpy(range, bytes.data(), sizeof range);
        return "NSRange: {" + std::to_string(range[0]) + ", " + std::to_string(range[1]) + "}";
    }
    static const char digits[] = "0123456789abcdef";
    std::string text = "<";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i && i % 4 == 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text + ">";
}

// ---- Number as a boxed scalar ------------------------------------------

std::size_t Number::byteSize() const {
    switch (kind()) {
    case NumberKind::Bool:
    case NumberKind::Int8:
    case NumberKind::UInt8: return 1;
    case NumberKind::Int16:
    case NumberKind::UInt16: return 2;
    case NumberKind::Int32:
    case NumberKind::UInt32:
    case NumberKind::Float: return 4;
    default: return 8;
    }
}

bool Number::getValue(void* out, std::size_t size) const {
    if (size != byteSize()) return false;
    auto put = [&](auto value) { std::memcpy(out, &value, sizeof value); };
    switch (kind()) {
    case NumberKind::Bool: put(boolValue()); break;
    case NumberKind::Int8: put(charValue()); break;
    case NumberKind::UInt8: put(unsignedCharValue()); break;
    case NumberKind::Int16: put(shortValue()); break;
    case NumberKind::UInt16: put(unsignedShortValue()); break;
    case NumberKind::Int32: put(intValue()); break;
    case NumberKind::UInt32: put(unsignedIntValue()); break;
    case NumberKind::Int64: put(longLongValue()); break;
    case NumberKind::UInt64: put(unsignedLongLongValue()); break;
    case NumberKind::Float: put(floatValue()); break;
    case NumberKind::Double: put(doubleValue()); break;
    }
    return true;
}

} // namespace base
