#include "app/Tools/Category/StringCurrency.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Tools/QVNumberFormatter.h"
#include "platform/base/Number.h"

std::string StringCurrency::localizedStringFromNumber(std::string_view text) {
    const std::string owned(text);
    // Both readings take the leading number as the C library reads it; the
    // integer one keeps large whole numbers exact.
    const double real = std::strtod(owned.c_str(), nullptr);
    const long long whole = std::strtoll(owned.c_str(), nullptr, 10);
    const bool hasFraction = std::isfinite(real) && real != std::trunc(real);
    auto number = hasFraction ? base::Number::make(real) : base::Number::make(whole);
    return QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(*number);
}
