#pragma once

#include <cstdint>
#include <string>

namespace base {

class Class;

// An instance variable: the data member behind a property, its byte offset
// inside an instance (from the start of the object) and its type encoding.
class Ivar {
public:
    Ivar(const Class& owner, std::string name, std::int64_t offset, std::string typeEncoding)
        : owner_(&owner), name_(std::move(name)), offset_(offset), typeEncoding_(std::move(typeEncoding)) {}

    const Class& owner() const { return *owner_; }
    const std::string& name() const { return name_; }
    std::int64_t offset() const { return offset_; }
    const std::string& typeEncoding() const { return typeEncoding_; }

private:
    const Class* owner_;
    std::string name_;
    std::int64_t offset_;
    std::string typeEncoding_;
};

} // namespace base
