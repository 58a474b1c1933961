#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace base {
class Number;
}

// Numbers in a locale's decimal style through ICU.
class QVNumberFormatter {
public:
    QVNumberFormatter() = delete;

    // In the current locale ("1,234,567.5" in English and Chinese).
    static std::string localizedStringWithDecimalStyleFromNumber(const base::Number& number);
    // The same in a named locale ("de_DE" gives "1.234.567,5"); empty picks the current one.
    static std::string decimalStyleString(const base::Number& number, std::string_view localeIdentifier);
    // Reads a decimal-style number of the locale; the whole text must be one.
    // Integers come back exactly as 64-bit integers, everything else as doubles.
    static std::shared_ptr<base::Number> numberFromDecimalStyleString(std::string_view text,
                                                                       std::string_view localeIdentifier = {});
};
