#pragma once

#include <cstdint>
#include <string_view>

namespace base {

// What a type encoding describes, numbered as the runtime's type words number
// their kinds, so a kind converts to and from those words unchanged.
enum class TypeKind : std::uint8_t {
    Unknown = 0,
    Void = 1,
    Bool = 2,
    Int8 = 3,
    UInt8 = 4,
    Int16 = 5,
    UInt16 = 6,
    Int32 = 7,
    UInt32 = 8,
    Int64 = 9,
    UInt64 = 10,
    Float = 11,
    Double = 12,
    LongDouble = 13,
    Object = 14,
    Class = 15,
    Selector = 16,
    Block = 17,
    Pointer = 18,
    Struct = 19,
    Union = 20,
    CString = 21,
    CArray = 22,
};

// The kind of an encoding after its leading qualifiers ("r", "n", "N", "o",
// "O", "R", "V"); "@?" exactly is a block, any other "@..." an object.
TypeKind typeKindOfEncoding(std::string_view encoding);

// Bool through LongDouble.
inline bool isNumberKind(TypeKind kind) { return kind >= TypeKind::Bool && kind <= TypeKind::LongDouble; }
inline bool isIntegerKind(TypeKind kind) { return kind >= TypeKind::Int8 && kind <= TypeKind::UInt64; }

} // namespace base
