#include "app/Tools/Category/NumberQVAdd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/Tools/QVNumberFormatter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Hexadecimal digits after an optional "0x", as a scanner reads them: at
// least one digit, and a value past 32 bits stays at the largest one.
std::optional<std::uint32_t> scanHex(std::string_view text) {
    if (text.substr(0, 2) == "0x") text.remove_prefix(2);
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0) break;
        value = std::min<std::uint64_t>(value * 16 + static_cast<unsigned>(digit), std::numeric_limits<std::uint32_t>::max());
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::shared_ptr<base::Number> NumberQVAdd::numberWithString(std::string_view text) {
    auto trimmed = base::String::make(text)->stringByTrimmingWhitespace()->lowercaseString();
    std::string_view lower = trimmed->view();
    if (lower.empty()) return nullptr;
    int sign = lower.substr(0, 2) == "0x" ? 1 : lower.substr(0, 3) == "-0x" ? -1 : 0;
    if (sign != 0) {
        auto value = scanHex(sign < 0 ? lower.substr(1) : lower);
        if (!value) return nullptr;
        return base::Number::make(static_cast<long long>(sign) * static_cast<long long>(*value));
    }
    return QVNumberFormatter::numberFromDecimalStyleString(text);
}

std::string NumberQVAdd::wrappedDescription(const base::Number& number) {
    std::int64_t value = number.longLongValue();
    if (value > 9999) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f万", static_cast<double>(value) / 10000);
        return buffer;
    }
    return number.stringValue();
}

std::string NumberQVAdd::toDecimalStyleString(const base::Number& number) {
    return QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(number);
}
