#pragma once

// Small class-level utilities: system version checks, the device's model and
// system version, URL query parsing, e-mail checks, grouped numbers and the
// "pop" animation of selection marks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace base {
class MutableDictionary;
}
namespace ui {
class KeyframeAnimation;
}

class LUtility {
public:
    LUtility() = delete;

    // The system version compares numerically as not lower than "6.0"; asked each time.
    static bool isHigherIOS6();
    // Against "7.0", worked out once per process.
    static bool isHigherIOS7();
    // "a=1&b=2" as a dictionary; parts without exactly one "=" are skipped,
    // nothing is percent-decoded, a later key replaces an earlier one. Null
    // for an empty text.
    static std::shared_ptr<base::MutableDictionary> urlQueryInfo(std::string_view query);
    static std::string machineModel();
    // The system version text.
    static std::string currentDevice();
    static bool isValidateEmail(std::string_view text);
    // The number in the current locale's decimal style with grouping separators.
    static std::string changeNumberFormat(std::int64_t number);
    // The selection mark's pop: the layer's scale through 1, 1.4, 0.84, 1.05
    // and 1 in 0.6 s, easing in and out between each.
    static std::shared_ptr<ui::KeyframeAnimation> selectAnimation();
};
