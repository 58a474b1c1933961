#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

#include "platform/base/Range.h"

namespace base {

// The runtime type encoding of a plain struct, so it can be a property, a
// method argument and a boxed Value. Layers above base specialise it for
// their own structs (gfx::Rect is "{CGRect={CGPoint=dd}{CGSize=dd}}"):
//
//   template <> struct base::StructEncoding<gfx::Point> {
//       static constexpr std::string_view value = "{CGPoint=dd}";
//   };
template <class T>
struct StructEncoding;

template <class T>
concept EncodedStruct = std::is_trivially_copyable_v<T> && requires {
    { StructEncoding<T>::value } -> std::convertible_to<std::string_view>;
};

template <>
struct StructEncoding<Range> {
    static constexpr std::string_view value = "{_NSRange=QQ}";
};

} // namespace base
