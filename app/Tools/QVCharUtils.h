#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QVCharUtils {
public:
    QVCharUtils() = delete;

    // A digit text with "," between groups of three ("-1234" gives "-1,234").
    static std::string ChangeNumberFormat(std::string_view digits);
    // The pinyin initial of the text's first character for the common Han
    // characters (U+4E00 to U+9FA5); for any other first UTF-16 unit, its low
    // eight bits (so an ASCII letter comes back as itself); 0 for an empty text.
    static std::int8_t pingyinOfFirstLetter(std::string_view text);
};
