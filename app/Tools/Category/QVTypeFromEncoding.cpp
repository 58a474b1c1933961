#include "app/Tools/Category/QVTypeFromEncoding.h"

namespace {

std::uint64_t qualifierBit(char c) {
    switch (c) {
    case 'r': return QVEncodingTypeQualifierConst;
    case 'n': return QVEncodingTypeQualifierIn;
    case 'N': return QVEncodingTypeQualifierInout;
    case 'o': return QVEncodingTypeQualifierOut;
    case 'O': return QVEncodingTypeQualifierBycopy;
    case 'R': return QVEncodingTypeQualifierByref;
    case 'V': return QVEncodingTypeQualifierOneway;
    default: return 0;
    }
}

std::uint64_t kindOf(char c, std::string_view rest) {
    switch (c) {
    case 'v': return QVEncodingTypeVoid;
    case 'B': return QVEncodingTypeBool;
    case 'c': return QVEncodingTypeInt8;
    case 'C': return QVEncodingTypeUInt8;
    case 's': return QVEncodingTypeInt16;
    case 'S': return QVEncodingTypeUInt16;
    case 'i':
    case 'l': return QVEncodingTypeInt32;
    case 'I':
    case 'L': return QVEncodingTypeUInt32;
    case 'q': return QVEncodingTypeInt64;
    case 'Q': return QVEncodingTypeUInt64;
    case 'f': return QVEncodingTypeFloat;
    case 'd': return QVEncodingTypeDouble;
    case 'D': return QVEncodingTypeLongDouble;
    case '#': return QVEncodingTypeClass;
    case ':': return QVEncodingTypeSEL;
    case '*': return QVEncodingTypeCString;
    case '^': return QVEncodingTypePointer;
    case '[': return QVEncodingTypeCArray;
    case '(': return QVEncodingTypeUnion;
    case '{': return QVEncodingTypeStruct;
    case '@': return rest == "@?" ? QVEncodingTypeBlock : QVEncodingTypeObject;
    default: return QVEncodingTypeUnknown;
    }
}

} // namespace

std::uint64_t QVTypeFromEncoding(const char* typeEncoding) {
    if (!typeEncoding) return 0;
    return QVTypeFromEncoding(std::string_view(typeEncoding));
}

std::uint64_t QVTypeFromEncoding(std::string_view typeEncoding) {
    if (typeEncoding.empty()) return 0;
    std::uint64_t qualifiers = 0;
    std::size_t position = 0;
    while (position < typeEncoding.size()) {
        std::uint64_t bit = qualifierBit(typeEncoding[position]);
        if (!bit) break;
        qualifiers |= bit;
        ++position;
    }
    if (position == typeEncoding.size()) return qualifiers;
    std::string_view rest = typeEncoding.substr(position);
    return qualifiers | kindOf(rest.front(), rest);
}
