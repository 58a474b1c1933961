#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"
#include "platform/base/StructEncoding.h"
#include "platform/base/TypeKind.h"

namespace base {

class Block;
class Class;

// The runtime type encoding of a C++ type, as properties, ivars and method
// signatures report it:
//   bool "B", int8_t "c", uint8_t "C", int16_t "s", uint16_t "S", int32_t "i",
//   uint32_t "I", int64_t/long "q", uint64_t "Q", float "f", double "d",
//   long double "D", enums as their underlying type;
//   std::shared_ptr<T> and std::weak_ptr<T> of a registered class
//   @"NSString", @"RoomObject" (plain "@" for base::Object, "@?" for
//   base::Block); std::function<...> "@?"; const Class* "#"; Selector ":";
//   void* "^v"; const char* "*"; T[N] "[Nx]"; structs by StructEncoding.
template <class T>
struct TypeEncoding;

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsWeakPtr : std::false_type {};
template <class T>
struct IsWeakPtr<std::weak_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsFunction : std::false_type {};
template <class S>
struct IsFunction<std::function<S>> : std::true_type {
    using Signature = S;
};

template <class T>
std::string objectEncoding() {
    if constexpr (std::is_same_v<T, Object>) {
        return "@";
    } else if constexpr (std::is_base_of_v<Block, T>) {
        return "@?";
    } else {
        return "@\"" + std::string(T::kQvClassName) + "\"";
    }
}

template <class T>
constexpr char scalarCode() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) return 'B';
    else if constexpr (std::is_floating_point_v<U>) {
        if constexpr (std::is_same_v<U, float>) return 'f';
        else if constexpr (std::is_same_v<U, double>) return 'd';
        else return 'D';
    } else if constexpr (std::is_signed_v<U>) {
        if constexpr (sizeof(U) == 1) return 'c';
        else if constexpr (sizeof(U) == 2) return 's';
        else if constexpr (sizeof(U) == 4) return 'i';
        else return 'q';
    } else {
        if constexpr (sizeof(U) == 1) return 'C';
        else if constexpr (sizeof(U) == 2) return 'S';
        else if constexpr (sizeof(U) == 4) return 'I';
        else return 'Q';
    }
}
} // namespace detail

template <class T>
struct TypeEncoding {
    using U = std::remove_cv_t<T>;
    static std::string encoding() {
        if constexpr (std::is_enum_v<U>) {
            return std::string(1, detail::scalarCode<std::underlying_type_t<U>>());
        } else if constexpr (std::is_arithmetic_v<U>) {
            return std::string(1, detail::scalarCode<U>());
        } else if constexpr (detail::IsSharedPtr<U>::value) {
            return detail::objectEncoding<typename detail::IsSharedPtr<U>::Element>();
        } else if constexpr (detail::IsWeakPtr<U>::value) {
            return detail::objectEncoding<typename detail::IsWeakPtr<U>::Element>();
        } else if constexpr (detail::IsFunction<U>::value) {
            return "@?";
        } else if constexpr (std::is_same_v<U, const Class*> || std::is_same_v<U, Class*>) {
            return "#";
        } else if constexpr (std::is_same_v<U, Selector>) {
            return ":";
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            return "*";
        } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
            return "@"; // text travels as a String object
        } else if constexpr (std::is_pointer_v<U>) {
            using P = std::remove_cv_t<std::remove_pointer_t<U>>;
            if constexpr (std::is_void_v<P>) return "^v";
            else if constexpr (std::is_arithmetic_v<P>) return std::string("^") + detail::scalarCode<P>();
            else return "^?";
        } else if constexpr (std::is_array_v<U>) {
            return "[" + std::to_string(std::extent_v<U>) + TypeEncoding<std::remove_extent_t<U>>::encoding() + "]";
        } else if constexpr (EncodedStruct<U>) {
            return std::string(StructEncoding<U>::value);
        } else if constexpr (std::is_void_v<U>) {
            return "v";
        } else {
            static_assert(sizeof(U) == 0,
                          "no runtime encoding for this type: specialise base::StructEncoding for a plain "
                          "struct (include its encoding header, e.g. platform/gfx/GeometryEncoding.h)");
            return "";
        }
    }
};

// The encoding of T in a method signature: objects are plain "@".
template <class T>
std::string methodTypeEncoding() {
    std::string encoding = TypeEncoding<std::remove_cvref_t<T>>::encoding();
    if (encoding.size() > 1 && encoding[0] == '@' && encoding != "@?") return "@";
    return encoding;
}

} // namespace base
