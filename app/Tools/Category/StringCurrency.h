#pragma once

// Coin and count figures for display.

#include <string>
#include <string_view>

class StringCurrency {
public:
    StringCurrency() = delete;

    // The number a text starts with, in the current locale's decimal style
    // with grouping separators: whole numbers exactly, fractions kept (also
    // below zero). A text without a number reads as 0.
    static std::string localizedStringFromNumber(std::string_view text);
};
