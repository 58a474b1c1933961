#include "app/Tools/QVNumberFormatter.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include "platform/base/Locale.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

struct FormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};
using FormatPtr = std::unique_ptr<UNumberFormat, FormatCloser>;

FormatPtr decimalFormat(std::string_view localeIdentifier) {
    std::string locale = localeIdentifier.empty() ? base::currentLocaleIdentifier() : std::string(localeIdentifier);
    UErrorCode status = U_ZERO_ERROR;
    FormatPtr format(unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status));
    if (U_FAILURE(status)) return nullptr;
    return format;
}

std::string fromUtf16(const std::u16string& text) { return base::String::fromUtf16(text)->utf8(); }

} // namespace

std::string QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(const base::Number& number) {
    return decimalStyleString(number, {});
}

std::string QVNumberFormatter::decimalStyleString(const base::Number& number, std::string_view localeIdentifier) {
    auto format = decimalFormat(localeIdentifier);
    if (!format) return number.stringValue();
    std::u16string out(64, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        auto* buffer = reinterpret_cast<UChar*>(out.data());
        auto capacity = static_cast<int32_t>(out.size());
        int32_t length = 0;
        if (number.isFloatingPoint()) {
            length = unum_formatDouble(format.get(), number.doubleValue(), buffer, capacity, nullptr, &status);
        } else if (number.isUnsignedInteger() && number.unsignedLongLongValue() > INT64_MAX) {
            // Past the signed range: hand ICU the exact digits.
            std::string digits = number.stringValue();
            length = unum_formatDecimal(format.get(), digits.c_str(), static_cast<int32_t>(digits.size()), buffer,
                                        capacity, nullptr, &status);
        } else {
            length = unum_formatInt64(format.get(), number.longLongValue(), buffer, capacity, nullptr, &status);
        }
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length) + 1, u'\0');
            continue;
        }
        if (U_FAILURE(status)) return number.stringValue();
        out.resize(static_cast<std::size_t>(length));
        return fromUtf16(out);
    }
    return number.stringValue();
}

std::shared_ptr<base::Number> QVNumberFormatter::numberFromDecimalStyleString(std::string_view text,
                                                                               std::string_view localeIdentifier) {
    auto format = decimalFormat(localeIdentifier);
    if (!format || text.empty()) return nullptr;
    std::u16string units = base::String::make(text)->utf16();
    UErrorCode status = U_ZERO_ERROR;
    int32_t position = 0;
    char digits[128];
    int32_t length = unum_parseDecimal(format.get(), reinterpret_cast<const UChar*>(units.data()),
                                       static_cast<int32_t>(units.size()), &position, digits, sizeof digits, &status);
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(sizeof digits) ||
        position != static_cast<int32_t>(units.size()))
        return nullptr;
    std::string_view decimal(digits, static_cast<std::size_t>(length));
    std::int64_t integer = 0;
    auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), integer);
    if (error == std::errc() && end == decimal.data() + decimal.size()) return base::Number::make(integer);
    std::string copy(decimal);
    char* parsedEnd = nullptr;
    double value = std::strtod(copy.c_str(), &parsedEnd);
    if (parsedEnd != copy.c_str() + copy.size()) return nullptr;
    return base::Number::make(value);
}
