#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {

// The explicit "no value" object that collections and JSON carry.
class Null final : public Object {
    struct Token {};

    QV_CLASS_NAMED(Null, "NSNull", Object)
    explicit Null(Token) {}

    static const std::shared_ptr<Null>& null();

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ValueKind valueKind() const override { return ValueKind::Null; }
};

// True for a null pointer or the Null singleton.
bool isAbsent(const Object* object);
inline bool isAbsent(const ConstObjectPtr& object) { return isAbsent(object.get()); }

} // namespace base
