#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Class;
class Property;
} // namespace base

// One declared property: its parsed type word, encoding, backing ivar, the
// class its encoding names and its accessor names.
class QVClassPropertyInfo : public base::Object {
    QV_CLASS(QVClassPropertyInfo, base::Object)

    // Null for a null handle.
    static std::shared_ptr<QVClassPropertyInfo> create(const base::Property* property);

    const base::Property* property() const { return property_; }
    const std::string& name() const { return name_; }
    // Kind and qualifiers of the type attribute plus the attribute bits.
    std::uint64_t type() const { return type_; }
    const std::string& typeEncoding() const { return typeEncoding_; }
    // Empty when the property names no ivar.
    const std::string& ivarName() const { return ivarName_; }
    // For an object property naming a class, that class; else null.
    const base::Class* cls() const { return cls_; }
    const std::string& getter() const { return getter_; }
    // With its trailing colon; empty for a property with an empty name.
    const std::string& setter() const { return setter_; }

    explicit QVClassPropertyInfo(const base::Property& property);

private:
    const base::Property* property_;
    std::string name_;
    std::uint64_t type_ = 0;
    std::string typeEncoding_;
    std::string ivarName_;
    const base::Class* cls_ = nullptr;
    std::string getter_;
    std::string setter_;
};
