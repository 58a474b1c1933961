#pragma once

#include <cstdint>
#include <string_view>

// The type word of a runtime type encoding: the kind in bits 0-7, one bit
// per leading qualifier in bits 8-15 and, for properties, one bit per
// attribute in bits 16-23.
enum QVEncodingType : std::uint64_t {
    QVEncodingTypeMask = 0xFF,
    QVEncodingTypeUnknown = 0,
    QVEncodingTypeVoid = 1,
    QVEncodingTypeBool = 2,
    QVEncodingTypeInt8 = 3,
    QVEncodingTypeUInt8 = 4,
    QVEncodingTypeInt16 = 5,
    QVEncodingTypeUInt16 = 6,
    QVEncodingTypeInt32 = 7,
    QVEncodingTypeUInt32 = 8,
    QVEncodingTypeInt64 = 9,
    QVEncodingTypeUInt64 = 10,
    QVEncodingTypeFloat = 11,
    QVEncodingTypeDouble = 12,
    QVEncodingTypeLongDouble = 13,
    QVEncodingTypeObject = 14,
    QVEncodingTypeClass = 15,
    QVEncodingTypeSEL = 16,
    QVEncodingTypeBlock = 17,
    QVEncodingTypePointer = 18,
    QVEncodingTypeStruct = 19,
    QVEncodingTypeUnion = 20,
    QVEncodingTypeCString = 21,
    QVEncodingTypeCArray = 22,

    QVEncodingTypeQualifierMask = 0xFF00,
    QVEncodingTypeQualifierConst = 0x100,
    QVEncodingTypeQualifierIn = 0x200,
    QVEncodingTypeQualifierInout = 0x400,
    QVEncodingTypeQualifierOut = 0x800,
    QVEncodingTypeQualifierBycopy = 0x1000,
    QVEncodingTypeQualifierByref = 0x2000,
    QVEncodingTypeQualifierOneway = 0x4000,

    QVEncodingTypePropertyMask = 0xFF0000,
    QVEncodingTypePropertyReadonly = 0x10000,
    QVEncodingTypePropertyCopy = 0x20000,
    QVEncodingTypePropertyRetain = 0x40000,
    QVEncodingTypePropertyNonatomic = 0x80000,
    QVEncodingTypePropertyWeak = 0x100000,
    QVEncodingTypePropertyCustomGetter = 0x200000,
    QVEncodingTypePropertyCustomSetter = 0x400000,
    QVEncodingTypePropertyDynamic = 0x800000,
};

// The type word of an encoding (kind and qualifiers); 0 for null or empty text.
std::uint64_t QVTypeFromEncoding(const char* typeEncoding);
std::uint64_t QVTypeFromEncoding(std::string_view typeEncoding);
