#pragma once

// Runtime type encodings of the geometry structs, so they can be model
// properties, method arguments and boxed base::Values. The names are those
// the phone platform's runtime reports, which stored data and the model
// layer's struct tables use.

#include <string_view>

#include "platform/base/StructEncoding.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

template <>
struct base::StructEncoding<gfx::Point> {
    static constexpr std::string_view value = "{CGPoint=dd}";
};
template <>
struct base::StructEncoding<gfx::Size> {
    static constexpr std::string_view value = "{CGSize=dd}";
};
template <>
struct base::StructEncoding<gfx::Rect> {
    static constexpr std::string_view value = "{CGRect={CGPoint=dd}{CGSize=dd}}";
};
template <>
struct base::StructEncoding<gfx::EdgeInsets> {
    static constexpr std::string_view value = "{UIEdgeInsets=dddd}";
};
template <>
struct base::StructEncoding<gfx::AffineTransform> {
    static constexpr std::string_view value = "{CGAffineTransform=dddddd}";
};
