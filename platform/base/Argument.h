#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"

namespace base {

class Class;
class Value;

// One argument of a dynamic call, in the method's own type: a scalar, an
// object, a class, a selector, a raw pointer or C string, or a struct boxed
// in a Value. Conversions between scalar kinds follow C; anything else must
// match the parameter (an object of the parameter's class, a struct of its
// encoding), or the call is refused with an error.
using Argument = std::variant<std::monostate,
                              bool,
                              std::int8_t,
                              std::uint8_t,
                              std::int16_t,
                              std::uint16_t,
                              std::int32_t,
                              std::uint32_t,
                              std::int64_t,
                              std::uint64_t,
                              float,
                              double,
                              long double,
                              ObjectPtr,
                              const Class*,
                              Selector,
                              void*,
                              const char*,
                              std::shared_ptr<Value>>;

} // namespace base
