#pragma once

namespace typeset {

enum class FontWeight {
    Light,
    Regular,
    Medium,
    Bold,
};

} // namespace typeset
