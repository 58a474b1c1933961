#include "platform/base/TypeKind.h"

namespace base {

TypeKind typeKindOfEncoding(std::string_view encoding) {
    std::size_t start = encoding.find_first_not_of("rnNoORV");
    if (start == std::string_view::npos) return TypeKind::Unknown;
    std::string_view rest = encoding.substr(start);
    switch (rest.front()) {
    case 'v': return TypeKind::Void;
    case 'B': return TypeKind::Bool;
    case 'c': return TypeKind::Int8;
    case 'C': return TypeKind::UInt8;
    case 's': return TypeKind::Int16;
    case 'S': return TypeKind::UInt16;
    case 'i':
    case 'l': return TypeKind::Int32;
    case 'I':
    case 'L': return TypeKind::UInt32;
    case 'q': return TypeKind::Int64;
    case 'Q': return TypeKind::UInt64;
    case 'f': return TypeKind::Float;
    case 'd': return TypeKind::Double;
    case 'D': return TypeKind::LongDouble;
    case '@': return rest == "@?" ? TypeKind::Block : TypeKind::Object;
    case '#': return TypeKind::Class;
    case ':': return TypeKind::Selector;
    case '^': return TypeKind::Pointer;
    case '{': return TypeKind::Struct;
    case '(': return TypeKind::Union;
    case '*': return TypeKind::CString;
    case '[': return TypeKind::CArray;
    default: return TypeKind::Unknown;
    }
}

} // namespace base
