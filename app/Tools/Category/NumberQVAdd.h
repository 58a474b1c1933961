#pragma once

// Numbers from text and the short forms counts are shown in.

#include <memory>
#include <string>
#include <string_view>

namespace base {
class Number;
}

class NumberQVAdd {
public:
    NumberQVAdd() = delete;

    // The number a text spells: "0x1F" or "-0x1f" (after trimming, any case)
    // as hexadecimal of at most 32 bits, anything else as a decimal-style
    // number of the current locale ("12,345" in English). Null when it spells
    // no number.
    static std::shared_ptr<base::Number> numberWithString(std::string_view text);
    // Above 9999 "12.3万" (of the integer part); otherwise the plain number.
    static std::string wrappedDescription(const base::Number& number);
    // In the current locale's decimal style, with grouping separators.
    static std::string toDecimalStyleString(const base::Number& number);
};
