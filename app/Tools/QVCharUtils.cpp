#include "app/Tools/QVCharUtils.h"

#include "app/Tools/PinyinInitialTable.h"
#include "platform/base/String.h"

std::string QVCharUtils::ChangeNumberFormat(std::string_view digits) {
    auto text = base::String::make(digits);
    std::int64_t value = text->longLongValue();
    int count = 0;
    for (std::int64_t rest = value; rest != 0; rest /= 10) ++count;
    if (count < 4) return text->utf8();

    std::u16string rest = text->utf16();
    std::u16string grouped;
    while (count > 3 && !rest.empty()) {
        std::size_t take = std::min<std::size_t>(3, rest.size());
        grouped.insert(0, u"," + rest.substr(rest.size() - take));
        rest.resize(rest.size() - take);
        count -= 3;
    }
    return base::String::fromUtf16(rest + grouped)->utf8();
}

std::int8_t QVCharUtils::pingyinOfFirstLetter(std::string_view text) {
    auto string = base::String::make(text);
    if (string->length() == 0) return 0;
    char16_t first = string->characterAtIndex(0);
    if (first >= kPinyinTableFirst && first <= kPinyinTableLast)
        return static_cast<std::int8_t>(kPinyinInitials[first - kPinyinTableFirst]);
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(first & 0xFF));
}
