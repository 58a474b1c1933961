#include "platform/base/Null.h"

#include "platform/base/InternedString.h"
#include "platform/base/NoDestructor.h"

namespace base {

const std::shared_ptr<Null>& Null::null() {
    // Never freed; copies of the pointer count nothing (see Number::yes).
    static NoDestructor<std::shared_ptr<Null>> owner(std::make_shared<Null>(Token{}));
    static NoDestructor<std::shared_ptr<Null>> instance(uncountedPointer(*owner));
    return *instance;
}

bool Null::isEqual(const Object& other) const { return dynamic_cast<const Null*>(&other) != nullptr; }

std::size_t Null::hash() const { return 0x6e756c6cU; }

std::string Null::description() const { return "<null>"; }

bool isAbsent(const Object* object) { return object == nullptr || dynamic_cast<const Null*>(object) != nullptr; }

} // namespace base
